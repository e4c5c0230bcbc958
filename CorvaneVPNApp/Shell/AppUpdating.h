#pragma once

#include <QString>

#include <optional>

namespace corvane {

// The application's updater as the model and the views see it.
class AppUpdating {
public:
    virtual ~AppUpdating() = default;
    // An update check can be started.
    virtual bool canCheckForUpdates() const = 0;
    // The display version of the update that the last check found.
    virtual std::optional<QString> readyVersion() const = 0;
    // A check on the user's behalf.
    virtual void checkForUpdates() = 0;
};

} // namespace corvane
