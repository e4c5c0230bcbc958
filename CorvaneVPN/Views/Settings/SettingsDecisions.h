#pragma once

#include "Preferences/Appearance.h"

#include "Color/ColorScheme.h"
#include "Models/Notifications/Push.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

// What the settings pages decide for themselves: the applied theme and the notification devices'
// rows. The rest of what the tabs show comes from their screens.
namespace SettingsDecisions {

// ---- general ----
// The scheme to apply to the whole application; none follows the desktop.
std::optional<ColorScheme> appliedScheme(Appearance appearance);
// ---- notifications ----
// The page's own error line: a failed save, else a failed load of these settings; an error the
// inbox left behind is not this page's.
std::optional<QString> notificationSettingsError(const std::optional<QString>& saveFailure,
                                                 const std::optional<QString>& error);
QString deviceSymbol(PushPlatform platform);
QString deviceName(const PushInstallation& installation);
// "Used 3 hours ago", or "Off in its settings" when the device's system blocks notifications.
QString deviceStatus(const PushInstallation& installation, const QDateTime& now);
std::optional<QString> deviceHelp(const PushInstallation& installation);

} // namespace SettingsDecisions

} // namespace corvane
