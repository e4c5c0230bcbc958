/*
 * Adds a random key header to requests with a changing method and hands them to the next step.
 */
#include "Facade/Middlewares/IdempotencyMiddleware.h"

#include "Facade/Middlewares/OperationSets.h"

#include <QUuid>

namespace corvane {

namespace http = platform::http;

QString newIdempotencyKey() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QCoro::Task<http::ResponseAndBody> IdempotencyMiddleware::intercept(http::Request request,
                                                                    std::optional<http::Body> body,
                                                                    QUrl baseURL, QString operationID,
                                                                    http::MiddlewareNext next) {
    // The comparison is by exact bytes, so a lower-case "post" would go out without a key.
    static const QList<QByteArray> unsafeMethods{"POST", "PATCH", "DELETE", "PUT"};
    const QString header = QStringLiteral("Idempotency-Key");
    if (unsafeMethods.contains(request.method) && !isOperationWithoutIdempotencyKey(operationID) &&
        !request.headerFields.contains(header))
        request.headerFields.append(header, newIdempotencyKey());
    // Without a co_await this is a plain function, not a coroutine: the header is set as soon as
    // intercept is called, and the task from next is returned unchanged.
    return next(std::move(request), std::move(body), std::move(baseURL));
}

} // namespace corvane
