/*
 * Renders the record of a failed call into one text when the error is constructed, kept as a
 * QString and a std::string. Absent parts show as placeholders and bodies only by their length, so
 * describing an error never consumes a stream. Filling in a record makes a new error, whose text
 * is rendered afresh.
 */
#include "HTTP/ClientError.h"

namespace corvane::platform::http {

namespace {

QString describeBody(const std::optional<Body>& body) {
    if (!body)
        return QStringLiteral("<nil>");
    if (const auto length = body->length())
        return QStringLiteral("<%1 bytes>").arg(*length);
    return QStringLiteral("<streamed>");
}

// An exception_ptr can't be inspected directly, so it is rethrown here and caught by type.
QString describeError(const std::exception_ptr& error) {
    if (!error)
        return QStringLiteral("<nil>");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("<unknown error>");
    }
}

template <typename T, typename Describe>
QString describeOptional(const std::optional<T>& value, Describe describeValue) {
    return value ? describeValue(*value) : QStringLiteral("<nil>");
}

} // namespace

ClientError::ClientError(Record record) : m_record(std::move(record)) {
    // Reads m_record, as the parameter was moved from. The single arg() call substitutes all
    // values in one pass, so a "%2" inside a cause stays as it is.
    m_description =
        QStringLiteral("Client error - cause description: '%1', underlying error: %2, operationID: %3, "
                       "request: %4, requestBody: %5, baseURL: %6, response: %7, responseBody: %8")
            .arg(m_record.causeDescription, describeError(m_record.underlyingError), m_record.operationID,
                 describeOptional(m_record.request, [](const Request& r) { return describe(r); }),
                 describeBody(m_record.requestBody),
                 describeOptional(m_record.baseURL, [](const QUrl& u) { return u.toDisplayString(); }),
                 describeOptional(m_record.response, [](const Response& r) { return describe(r); }),
                 describeBody(m_record.responseBody));
    m_what = m_description.toStdString();
}

// Requires an underlying error: rethrowing a null pointer is undefined.
void ClientError::rethrowUnderlyingError() const {
    std::rethrow_exception(m_record.underlyingError);
}

// Values already present win: with a request but no response here, only the response comes from
// `other`. The cause, operationID and underlying error are always this error's own.
ClientError ClientError::fillingMissing(const Record& other) const {
    Record filled = m_record;
    if (!filled.request)
        filled.request = other.request;
    if (!filled.requestBody)
        filled.requestBody = other.requestBody;
    if (!filled.baseURL)
        filled.baseURL = other.baseURL;
    if (!filled.response)
        filled.response = other.response;
    if (!filled.responseBody)
        filled.responseBody = other.responseBody;
    return ClientError(std::move(filled));
}

} // namespace corvane::platform::http
