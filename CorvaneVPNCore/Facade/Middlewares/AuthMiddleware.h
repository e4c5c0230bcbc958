#pragma once

#include "HTTP/Middleware.h"

#include <memory>

namespace corvane {

class SessionStore;

// Signs requests with the session's access token and cures one expired token: a 401 gets one
// forced refresh and one resend of the same request. Public operations pass unsigned, the
// optionally signed ones are signed only while a session exists.
class AuthMiddleware final : public platform::http::Middleware {
public:
    explicit AuthMiddleware(std::shared_ptr<SessionStore> session);

    const std::shared_ptr<SessionStore>& session() const { return m_session; }

    QCoro::Task<platform::http::ResponseAndBody> intercept(platform::http::Request request,
                                                           std::optional<platform::http::Body> body,
                                                           QUrl baseURL, QString operationID,
                                                           platform::http::MiddlewareNext next) override;

private:
    std::shared_ptr<SessionStore> m_session;
};

} // namespace corvane
