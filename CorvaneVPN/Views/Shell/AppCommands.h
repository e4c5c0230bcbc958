#pragma once

#include <functional>

class QMenu;
class QWidget;

namespace corvane {

class AppModel;
class AppUpdating;

// The application menu: "About CorvaneVPN", then "Check for Updates" only while an updater can
// check, then quitting.
bool showsCheckForUpdates(const AppUpdating* updater);
// Selects the About tab of the settings window for its next showing.
void selectAboutTab();

// The menu follows the model's updater.
QMenu* makeApplicationMenu(AppModel& model, const std::function<void()>& openSettings, QWidget* parent);

} // namespace corvane
