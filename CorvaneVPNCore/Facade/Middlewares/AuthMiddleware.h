#pragma once

#include "HTTP/Middleware.h"

#include <memory>

namespace corvane {

class SessionStore;

// Signs requests with the session's access token and cures one expired token: a 401 gets one
// forced refresh and one resend of the same request. Public operations pass unsigned, the
// optionally signed ones are signed only while a session exists.
//
// It holds the session store weakly: the store's refresher holds a client, and so this
// middleware, so a strong hold would keep both alive for ever. Without its store a signed call
// fails with SessionError::signedOut.
class AuthMiddleware final : public platform::http::Middleware {
public:
    explicit AuthMiddleware(const std::shared_ptr<SessionStore>& session);

    std::shared_ptr<SessionStore> session() const { return m_session.lock(); }

    QCoro::Task<platform::http::ResponseAndBody> intercept(platform::http::Request request,
                                                           std::optional<platform::http::Body> body,
                                                           QUrl baseURL, QString operationID,
                                                           platform::http::MiddlewareNext next) override;

private:
    std::weak_ptr<SessionStore> m_session;
};

} // namespace corvane
