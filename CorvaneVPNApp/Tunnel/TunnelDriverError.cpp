/*
 * Builds the text of a tunnel error from its kind and code once, at construction, and keeps it for
 * what().
 */
#include "Tunnel/TunnelDriverError.h"

#include "Problems/FailureReason.h"

namespace corvane {

// description() reads m_kind and m_code, so both must stay declared before m_what, since members
// are initialised in declaration order. The stored string keeps the pointer from what() valid as
// long as the error lives.
TunnelDriverError::TunnelDriverError(Kind kind, int code)
    : m_kind(kind), m_code(code), m_what(description().toStdString()) {}

QString TunnelDriverError::description() const {
    switch (m_kind) {
    case Kind::extensionFailed:
        return QStringLiteral("Your desktop couldn't install the CorvaneVPN tunnel extension (error ") +
               QString::number(m_code) + QStringLiteral("). Download CorvaneVPN again and reinstall it.");
    case Kind::extensionNotApproved:
    case Kind::unavailableInLocalBuild:
        // One wording with the failure screen that shows the same reason.
        return message(FailureReason::extensionNotApproved);
    case Kind::extensionOutsideApplications:
        return QStringLiteral(
            "Move CorvaneVPN to your ~/Applications folder, open it from there and try again. "
            "Your desktop only runs tunnel extensions from ~/Applications.");
    case Kind::vpnPermissionDenied:
        return message(FailureReason::vpnPermissionDenied);
    }
    // Reached only with a value outside the enumeration, as each named kind returns above.
    return {};
}

} // namespace corvane
