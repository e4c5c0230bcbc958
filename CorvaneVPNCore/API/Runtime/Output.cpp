/*
 * Names response statuses for messages and builds the error for a response that came back as
 * another case than the caller expected. The error keeps the whole output beside the two names and
 * the status.
 */
#include "API/Runtime/Output.h"

namespace corvane::api {

QString outputCaseName(int status) {
    switch (status) {
    case 200:
        return QStringLiteral("ok");
    case 201:
        return QStringLiteral("created");
    case 202:
        return QStringLiteral("accepted");
    case 204:
        return QStringLiteral("noContent");
    case 400:
        return QStringLiteral("badRequest");
    case 401:
        return QStringLiteral("unauthorized");
    case 403:
        return QStringLiteral("forbidden");
    case 404:
        return QStringLiteral("notFound");
    case 409:
        return QStringLiteral("conflict");
    case 429:
        return QStringLiteral("tooManyRequests");
    case 500:
        return QStringLiteral("internalServerError");
    case 503:
        return QStringLiteral("serviceUnavailable");
    default:
        // A status without a name still gets a distinct one: 418 becomes "code418".
        return QStringLiteral("code") + QString::number(status);
    }
}

// The message reads the members because the parameters have been moved from, so m_what must be
// declared after them. Expecting ok and receiving 404 gives "expected status code: ok, response:
// notFound (status 404)".
UnexpectedResponseError::UnexpectedResponseError(QString expectedCase, QString receivedCase, int statusCode,
                                                 std::any output)
    : m_expected(std::move(expectedCase)), m_received(std::move(receivedCase)), m_statusCode(statusCode),
      m_output(std::move(output)),
      m_what(QStringLiteral("Unexpected response, expected status code: %1, response: %2 (status %3)")
                 .arg(m_expected, m_received)
                 .arg(m_statusCode)
                 .toStdString()) {}

} // namespace corvane::api
