#pragma once

#include <functional>

namespace corvane {

// The panes of the desktop's settings that the application sends the person to.
enum class SettingsPane { vpn, extension, notifications };

// Starts the desktop's settings program on the pane, the first one of the known desktops that is
// installed. False on a desktop without any, so the caller can tell the person where to go.
bool openDesktopSettings(SettingsPane pane);

using SettingsOpener = std::function<bool(SettingsPane)>;

} // namespace corvane
