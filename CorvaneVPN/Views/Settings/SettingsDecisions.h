#pragma once

#include "Preferences/Appearance.h"

#include "Color/ColorScheme.h"
#include "Models/Notifications/Push.h"

#include <QString>

#include <optional>

namespace corvane {

// What the settings pages decide for themselves: the applied theme and the notification devices'
// symbols. The rest of what the tabs show comes from their screens.
namespace SettingsDecisions {

// ---- general ----
// The scheme to apply to the whole application; none follows the desktop.
std::optional<ColorScheme> appliedScheme(Appearance appearance);
// ---- notifications ----
QString deviceSymbol(PushPlatform platform);

} // namespace SettingsDecisions

} // namespace corvane
