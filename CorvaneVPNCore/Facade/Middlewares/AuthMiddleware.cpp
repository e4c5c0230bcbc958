#include "Facade/Middlewares/AuthMiddleware.h"

#include "Facade/Middlewares/OperationSets.h"
#include "Facade/Session/SessionError.h"
#include "Facade/Session/SessionStore.h"

namespace corvane {

namespace http = platform::http;

namespace {

void authorize(http::Request& request, const QString& token) {
    request.headerFields.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
}

} // namespace

AuthMiddleware::AuthMiddleware(const std::shared_ptr<SessionStore>& session) : m_session(session) {}

QCoro::Task<http::ResponseAndBody> AuthMiddleware::intercept(http::Request request,
                                                             std::optional<http::Body> body, QUrl baseURL,
                                                             QString operationID, http::MiddlewareNext next) {
    // Each call is its own statement: GCC 12 destroys temporaries of a co_await expression twice.
    const std::shared_ptr<SessionStore> session = m_session.lock();
    const bool optional = isOptionallySignedOperation(operationID);
    if (session && optional) {
        // Whether a refresh token is stored is answered from memory once it was read.
        QCoro::Task<> loading = session->load();
        co_await std::move(loading);
    }
    const bool signs = !isPublicOperation(operationID) && !(session && optional && !session->refreshToken());
    std::optional<QString> token;
    if (signs) {
        if (!session)
            throw SessionError::signedOut();
        try {
            QCoro::Task<QString> asking = session->validAccessToken();
            token = co_await std::move(asking);
        } catch (const SessionError&) {
            // A stored refresh token that can't be renewed is no session: an optionally signed
            // call goes unsigned, as from the signed-out screens, instead of failing unsent.
            if (!optional)
                throw;
        }
    }
    if (!token) {
        QCoro::Task<http::ResponseAndBody> passing =
            next(std::move(request), std::move(body), std::move(baseURL));
        co_return co_await std::move(passing);
    }

    authorize(request, *token);
    QCoro::Task<http::ResponseAndBody> first = next(request, body, baseURL);
    http::ResponseAndBody response = co_await std::move(first);
    if (response.response.status != 401)
        co_return response;

    // The token was refused although it looked valid: refresh once and send once more, whatever
    // the second answer is.
    response = {};
    QCoro::Task<AccessToken> refreshing = session->refresh();
    const AccessToken fresh = co_await std::move(refreshing);
    authorize(request, fresh.value);
    QCoro::Task<http::ResponseAndBody> second = next(std::move(request), std::move(body), std::move(baseURL));
    co_return co_await std::move(second);
}

} // namespace corvane
