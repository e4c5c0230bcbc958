#pragma once

#include <functional>

namespace corvane {

// The panes of the desktop's settings that the application sends the person to.
enum class SettingsPane { vpn, extension, notifications };

// Opens the pane; false on a desktop without a settings program the application knows.
using SettingsOpener = std::function<bool(SettingsPane)>;

} // namespace corvane
