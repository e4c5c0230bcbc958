#pragma once

#include "HTTP/Middleware.h"

#include <QString>

namespace corvane {

// A fresh random key for one logical request: a UUID in upper-case hexadecimal, 8-4-4-4-12.
QString newIdempotencyKey();

// Gives every unsafe request (POST, PATCH, DELETE, PUT) an "Idempotency-Key" unless it has one or
// its operation goes without. It sits outside the AuthMiddleware, so a resend keeps the key.
class IdempotencyMiddleware final : public platform::http::Middleware {
public:
    QCoro::Task<platform::http::ResponseAndBody> intercept(platform::http::Request request,
                                                           std::optional<platform::http::Body> body,
                                                           QUrl baseURL, QString operationID,
                                                           platform::http::MiddlewareNext next) override;
};

} // namespace corvane
