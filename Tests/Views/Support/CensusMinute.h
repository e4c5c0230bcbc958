#pragma once

#include "AwaitTask.h"
#include "Settle.h"

#include "Model/AppModel.h"
#include "Preferences/ConnectTarget.h"

#include <optional>

namespace corvane::test {

// What a surface lives through in its census: a minute of status polls, a switch of place, and a
// sign-out and back in.
inline void liveThroughAMinute(AppModel& model) {
    for (int second = 0; second < 60; ++second) {
        await(model.pollStatus());
        settle();
    }
    const std::optional<ConnectTarget> target = model.target();
    model.setTarget(ConnectTarget::location(QStringLiteral("de-fsn")));
    settle();
    model.setTarget(target);
    settle();
    const std::optional<User> user = model.user();
    const std::optional<QString> device = model.deviceID();
    model.setUser(std::nullopt);
    model.setDeviceID(std::nullopt);
    settle();
    model.setUser(user);
    model.setDeviceID(device);
    settle();
}

} // namespace corvane::test
