/*
 * Builds the error for a request that was not carried out and words it by kind. A blocked error
 * carries its own title and message, a failed one only its reason, and the other kinds a fixed
 * sentence.
 */
#include "Requests/ConnectionRequestError.h"

namespace corvane {

// m_what is built from errorDescription(), which reads the other four fields, so it has to stay
// the last member declared in the class.
ConnectionRequestError::ConnectionRequestError(Kind kind, QString title, QString message,
                                               FailureReason reason)
    : m_kind(kind), m_title(std::move(title)), m_message(std::move(message)), m_reason(reason),
      m_what(errorDescription().toStdString()) {}

ConnectionRequestError ConnectionRequestError::blocked(QString title, QString message) {
    return ConnectionRequestError(Kind::blocked, std::move(title), std::move(message));
}

ConnectionRequestError ConnectionRequestError::failed(FailureReason reason) {
    return ConnectionRequestError(Kind::failed, {}, {}, reason);
}

QString ConnectionRequestError::errorDescription() const {
    const QString separator = QStringLiteral(". ");
    switch (m_kind) {
    case Kind::blocked:
        return m_title + separator + m_message;
    case Kind::failed:
        // Qualified because the class's own title() and message() would hide the namespace
        // functions.
        return corvane::title(m_reason) + separator + corvane::message(m_reason);
    case Kind::notSignedIn:
        return QStringLiteral("Open CorvaneVPN and sign in first.");
    case Kind::unknownPlace:
        return QStringLiteral("That location isn't available. Choose another in CorvaneVPN.");
    case Kind::notConnected:
        return QStringLiteral("VPN not connected. That didn't work. Check your connection and try again.");
    }
    return {};
}

} // namespace corvane
