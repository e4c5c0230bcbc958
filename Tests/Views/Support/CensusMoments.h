#pragma once

#include "AwaitTask.h"
#include "Settle.h"

#include "Model/AppModel.h"
#include "Preferences/ConnectTarget.h"

#include <QString>

#include <functional>
#include <optional>

namespace corvane::test {

// How a census's minute brings status: the model's own polls, or counters set straight on it (for
// a model with no tunnel to ask).
enum class StatusTicks { polls, counters };

struct CensusMoments {
    StatusTicks ticks = StatusTicks::polls;
    // After each second's status, before it settles (a test clock that moves on).
    std::function<void()> eachSecond;
    // The place switched to and back; the last fetched location unless named.
    std::optional<QString> elsewhere;
    std::function<void()> settle = [] { test::settle(); };
};

// A minute of status, each second let settle.
inline void aMinuteOfStatus(AppModel& model, const CensusMoments& moments = {}) {
    for (int second = 0; second < 60; ++second) {
        if (moments.ticks == StatusTicks::polls) {
            await(model.pollStatus());
        } else {
            TunnelStatus status = model.tunnelStatus().value_or(TunnelStatus{});
            status.bytesReceived += 1000;
            model.setTunnelStatus(status);
        }
        if (moments.eachSecond)
            moments.eachSecond();
        moments.settle();
    }
}

// A switch to another place and back.
inline void aSwitchOfPlace(AppModel& model, const CensusMoments& moments = {}) {
    const std::optional<ConnectTarget> target = model.target();
    const QString elsewhere = moments.elsewhere ? *moments.elsewhere : model.fetchedLocations().last().code;
    model.setTarget(ConnectTarget::location(elsewhere));
    moments.settle();
    model.setTarget(target);
    moments.settle();
}

// A sign-out and in again with the same account, plan and device.
inline void aSignOutAndIn(AppModel& model, const CensusMoments& moments = {}) {
    const std::optional<User> user = model.user();
    const std::optional<Subscription> subscription = model.subscription();
    const std::optional<QString> device = model.deviceID();
    model.setSubscription(std::nullopt);
    model.setUser(std::nullopt);
    model.setDeviceID(std::nullopt);
    moments.settle();
    model.setUser(user);
    model.setSubscription(subscription);
    model.setDeviceID(device);
    moments.settle();
}

// What a surface lives through while it shows, as its census counts it: one that updates in place
// makes no widget meanwhile.
inline void liveThroughAMinute(AppModel& model, const CensusMoments& moments = {}) {
    aMinuteOfStatus(model, moments);
    aSwitchOfPlace(model, moments);
    aSignOutAndIn(model, moments);
}

} // namespace corvane::test
