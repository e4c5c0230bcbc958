#pragma once

#include "Model/AppModel.h"
#include "Preferences/ConnectTarget.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace corvane::test {

// What a surface lives through while it shows: a minute of status ticks, a switch of place, and a
// sign-out and in, each let settle by `settle`. One that updates in place makes no widget meanwhile.
inline void liveThroughAMinute(
    AppModel& model, const QString& elsewhere,
    const std::function<void()>& settle = [] { QCoreApplication::processEvents(); }) {
    for (int second = 0; second < 60; ++second) {
        TunnelStatus status = model.tunnelStatus().value_or(TunnelStatus{});
        status.bytesReceived += 1000;
        model.setTunnelStatus(status);
        settle();
    }
    model.setTarget(ConnectTarget::location(elsewhere));
    settle();
    const std::optional<User> user = model.user();
    const std::optional<Subscription> subscription = model.subscription();
    model.setSubscription(std::nullopt);
    model.setUser(std::nullopt);
    settle();
    model.setUser(user);
    model.setSubscription(subscription);
    settle();
}

} // namespace corvane::test
