#include "Facade/Middlewares/AuthMiddleware.h"

#include "Facade/Middlewares/OperationSets.h"
#include "Facade/Session/SessionStore.h"

namespace corvane {

namespace http = platform::http;

namespace {

void authorize(http::Request& request, const QString& token) {
    request.headerFields.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
}

} // namespace

AuthMiddleware::AuthMiddleware(std::shared_ptr<SessionStore> session) : m_session(std::move(session)) {}

QCoro::Task<http::ResponseAndBody> AuthMiddleware::intercept(http::Request request,
                                                             std::optional<http::Body> body, QUrl baseURL,
                                                             QString operationID, http::MiddlewareNext next) {
    if (isPublicOperation(operationID) ||
        (isOptionallySignedOperation(operationID) && !m_session->refreshToken()))
        co_return co_await next(std::move(request), std::move(body), std::move(baseURL));

    authorize(request, co_await m_session->validAccessToken());
    http::ResponseAndBody response = co_await next(request, body, baseURL);
    if (response.response.status != 401)
        co_return response;

    // The token was refused although it looked valid: refresh once and send once more, whatever
    // the second answer is.
    response = {};
    const AccessToken fresh = co_await m_session->refresh();
    authorize(request, fresh.value);
    co_return co_await next(std::move(request), std::move(body), std::move(baseURL));
}

} // namespace corvane
