/*
 * Passes a request on and looks at the status that comes back. Below 400 the response is returned
 * with its body unread; from 400 up the body is collected and a thrown APIProblem takes the
 * response's place.
 */
#include "Facade/Middlewares/ProblemMiddleware.h"

#include "Problems/APIProblem.h"

namespace corvane {

namespace http = platform::http;

APIProblem ProblemMiddleware::problem(int status, const std::optional<QByteArray>& body) {
    // A 404 gives "http_404" here.
    const APIProblem fromStatus(QStringLiteral("http_") + QString::number(status), http::reasonPhrase(status),
                                status);
    if (!body)
        return fromStatus;
    try {
        APIProblem decoded = coding::decodeJsonBytes<APIProblem>(*body);
        // The response's own status replaces the one in the document, so code that judges by
        // status, such as SessionStore::isAuthFailure, sees what was really answered.
        decoded.status = status;
        return decoded;
    } catch (const coding::DecodingError&) {
        // Not a problem document: made from the status.
        return fromStatus;
    }
}

QCoro::Task<http::ResponseAndBody> ProblemMiddleware::intercept(http::Request request,
                                                                std::optional<http::Body> body, QUrl baseURL,
                                                                QString, http::MiddlewareNext next) {
    QCoro::Task<http::ResponseAndBody> sending =
        next(std::move(request), std::move(body), std::move(baseURL));
    http::ResponseAndBody received = co_await std::move(sending);
    if (received.response.status < 400)
        co_return received;
    std::optional<QByteArray> bytes;
    if (received.body) {
        // Without a body, bytes stays absent and problem() skips decoding.
        QCoro::Task<QByteArray> collecting = received.body->collect(maxProblemBytes);
        bytes = co_await std::move(collecting);
    }
    throw problem(received.response.status, bytes);
}

} // namespace corvane
