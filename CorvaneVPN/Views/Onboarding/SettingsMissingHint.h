#pragma once

#include "Views/Onboarding/DesktopSettings.h"

class QWidget;

namespace corvane {

class Text;

// What a page shows where "Open Settings" found no settings program to start (openDesktopSettings()
// answered false): where to go by hand, so that the button never seems to do nothing.
Text* settingsMissingHint(SettingsPane pane, QWidget* parent);

} // namespace corvane
