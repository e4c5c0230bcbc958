#pragma once

#include "Facade/Session/AccessToken.h"

#include <QCoroTask>
#include <QMutex>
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

// The refresh callback of a session store. It has a lock of its own because a facade installs
// its refresher from outside the store's turn, at construction.
class RefresherSlot {
public:
    // Replaces the refresher held before.
    void set(Refresher refresher);
    // Empty when none is installed.
    Refresher get() const;

private:
    mutable QMutex m_lock;
    Refresher m_refresher;
};

} // namespace corvane
