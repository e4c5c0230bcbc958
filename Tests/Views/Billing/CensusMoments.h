#pragma once

#include "../Support/Settle.h"

#include "AwaitTask.h"
#include "Model/AppModel.h"

namespace corvane::test {

// What a sheet lives through while it is open, as a census counts it: a minute of status ticks,
// a switch to another place, and a sign-out and in again with the same account.
inline void liveThroughAMinuteAPlaceAndASignOut(AppModel& model) {
    for (int second = 0; second < 60; ++second) {
        await(model.pollStatus());
        settle();
    }
    const std::optional<ConnectTarget> target = model.target();
    model.setTarget(ConnectTarget::location(model.fetchedLocations().last().code));
    settle();
    model.setTarget(target);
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
