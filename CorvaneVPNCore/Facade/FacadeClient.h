#pragma once

// The client behind a facade, for the facade's own sources and its tests: nothing of the
// application includes this.

#include "API/Operations/Client.h"
#include "Facade/CorvaneVPNAPI.h"

#include <memory>

namespace corvane {

// The facade's client: the ProblemMiddleware, the IdempotencyMiddleware and the AuthMiddleware
// over the transport (a new one from CorvaneVPNAPI::makeURLSession() when none is given).
std::shared_ptr<const Client> makeFacadeClient(const QUrl& baseURL,
                                               const std::shared_ptr<SessionStore>& session,
                                               std::shared_ptr<platform::http::Transport> transport);

// The client a facade sends through.
const std::shared_ptr<const Client>& facadeClient(const CorvaneVPNAPI& api);

// Exchanges a refresh token at the service: the new access token and the refresh token the
// service sent back, if any. Only the refresher calls it.
QCoro::Task<RefreshResult> refreshSession(std::shared_ptr<const Client> client, QString refreshToken);

} // namespace corvane
