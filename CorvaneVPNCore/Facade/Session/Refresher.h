#pragma once

#include "Facade/Session/AccessToken.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

// What a refresh gives: the new access token and the refresh token the service sent back, if any.
struct RefreshResult {
    AccessToken accessToken;
    std::optional<QString> refreshToken;
};

// Exchanges a refresh token for a new access token at the service, or fails.
using Refresher = std::function<QCoro::Task<RefreshResult>(QString refreshToken)>;

} // namespace corvane
