#pragma once

#include "HTTP/Middleware.h"

namespace corvane {

struct APIProblem;

// Turns every response with a status of 400 or above into an APIProblem: the problem document of
// its body, with the response's status, or a problem made from the status alone. A body over
// 1 MiB fails with the body's BodyTooLongError instead.
class ProblemMiddleware final : public platform::http::Middleware {
public:
    static constexpr qint64 maxProblemBytes = 1048576;

    QCoro::Task<platform::http::ResponseAndBody> intercept(platform::http::Request request,
                                                           std::optional<platform::http::Body> body,
                                                           QUrl baseURL, QString operationID,
                                                           platform::http::MiddlewareNext next) override;

    // The problem of a failed response: the body's document when it decodes, else "http_" and
    // the status with the status's reason phrase.
    static APIProblem problem(int status, const std::optional<QByteArray>& body);
};

} // namespace corvane
