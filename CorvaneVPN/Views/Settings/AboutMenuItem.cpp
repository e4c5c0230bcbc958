/*
 * Turns a click on the About entry into a stored tab, a signal to settings windows already
 * listening, and a request to open the window.
 */
#include "Views/Settings/AboutMenuItem.h"

#include "Views/Common/WindowActions.h"

#include "Defaults/Defaults.h"

namespace corvane {

SettingsTabRequests& SettingsTabRequests::shared() {
    static SettingsTabRequests requests;
    return requests;
}

AboutMenuItem::AboutMenuItem(WindowActions& actions, QObject* parent)
    : AboutMenuItem(actions, platform::Defaults::standard(), parent) {}

AboutMenuItem::AboutMenuItem(WindowActions& actions, platform::Defaults& defaults, QObject* parent)
    : QAction(tr("About CorvaneVPN"), parent) {
    setObjectName(QStringLiteral("aboutCorvaneVPN"));
    setMenuRole(QAction::AboutRole);
    connect(this, &QAction::triggered, this, [&actions, &defaults] {
        // Stored before openSettings() is called, so a window made by that call can already find
        // About.
        defaults.set(SettingsTabs::rawValue(SettingsTab::about), SettingsTabs::storageKey);
        Q_EMIT SettingsTabRequests::shared().requested(SettingsTab::about);
        actions.openSettings();
    });
}

} // namespace corvane
