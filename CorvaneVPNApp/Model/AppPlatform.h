#pragma once

#include "TrustedNetworks/WiFiNetwork.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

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

    // For design-time previews: "Preview " + noun, always active, no Wi-Fi.
    static AppPlatform preview(const QString& noun);
};

} // namespace corvane
