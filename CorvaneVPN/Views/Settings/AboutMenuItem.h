#pragma once

#include "Views/Settings/SettingsTab.h"

#include <QAction>

namespace corvane {

class WindowActions;

namespace platform {
class Defaults;
}

// Asks every open settings window to show a tab; a window opened later reads the stored one.
class SettingsTabRequests : public QObject {
    Q_OBJECT
public:
    static SettingsTabRequests& shared();

Q_SIGNALS:
    void requested(SettingsTab tab);
};

// "About CorvaneVPN" in the application's menu: stores the About tab, opens (or brings forward)
// the settings window, which then shows About, and brings the application to the front.
class AboutMenuItem : public QAction {
    Q_OBJECT
public:
    AboutMenuItem(WindowActions& actions, QObject* parent = nullptr);
    // Stores the tab in the given defaults (tests).
    AboutMenuItem(WindowActions& actions, platform::Defaults& defaults, QObject* parent = nullptr);
};

} // namespace corvane
