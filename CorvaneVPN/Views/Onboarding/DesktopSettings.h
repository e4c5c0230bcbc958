#pragma once

#include "Screens/Onboarding/SettingsPane.h"

namespace corvane {

// Starts the desktop's settings program on the pane, the first one of the known desktops that is
// installed. False on a desktop without any, so the caller can tell the person where to go.
bool openDesktopSettings(SettingsPane pane);

} // namespace corvane
