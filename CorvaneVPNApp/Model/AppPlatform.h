#pragma once

#include "TrustedNetworks/WiFiNetwork.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace corvane::platform {
class PathMonitor;
}

namespace corvane {

// What the application shell supplies to the model: this computer's name and noun, the log
// subsystem of every logger the model makes, whether the application is the active one, and the
// current Wi-Fi network.
struct AppPlatform {
    using CurrentWiFi = std::function<QCoro::Task<std::optional<WiFiNetwork>>()>;

    std::function<QString()> deviceName; // sent when this computer registers as a device
    QString deviceNoun;                  // "This " + noun + " couldn't be added …"
    QString logSubsystem;
    std::function<bool()> isAppActive;
    CurrentWiFi currentWiFi;
    // Where data exports are written; the user's private application data when empty.
    QString exportFolder;
    // The network path monitor; the system's own when not given.
    std::function<std::unique_ptr<platform::PathMonitor>()> makePathMonitor;

    // For design-time previews: "Preview " + noun, always active, no Wi-Fi.
    static AppPlatform preview(const QString& noun);
};

} // namespace corvane
