#pragma once

// The status-bar menu as plain entries, built from the model each time the menu opens, so that
// tests read what the menu holds without a tray. Every entry is a plain menu item: most desktops
// show a tray's menu through D-Bus, which carries titles, states and images but no widgets.

#include "Model/AppModel.h"
#include "Shell/AppUpdateCheck.h"

#include <QList>
#include <QString>

#include <functional>

namespace corvane {

class WindowActions;

struct MenuEntry {
    enum class Kind { action, plain, separator, section, submenu };
    Kind kind = Kind::action;
    QString title;
    QString subtitle; // shown where the menu can: as the entry's tip
    QString detail;   // the place submenu's right-hand column
    bool enabled = true;
    bool checked = false;
    QString shortcut; // "," or "q" with the platform's command modifier
    QString initials; // drawn as the entry's image (the account item)
    std::function<void()> run;
    QList<MenuEntry> children;
};

// The tray's words and look for the connection.
QString menuBarWord(ConnectionState::Kind kind);
QString menuBarLabel(ConnectionState::Kind kind);
bool menuBarDimmed(ConnectionState::Kind kind);
bool menuBarDotted(ConnectionState::Kind kind);
// The header's status line, first matching row wins.
QString menuHeaderLine(const AppModel& model);
// Whether the header's switch reads on.
bool menuHeaderOn(const AppModel& model);
// The menu's first line: the header's status line and, once a place is chosen, the place.
QString menuStatusLine(const AppModel& model);
// The item that does what the header's switch does: "Disconnect" while up, else "Connect".
QString menuToggleTitle(const AppModel& model);
// The header switch: disconnects while up; while down connects unless a blocker stands in the way,
// which brings up the connect page instead.
void menuHeaderToggle(AppModel& model, const WindowActions& windows);
// "3 of 5 devices · Active plan" and its variants.
QString accountSubtitle(const DeviceList& devices, bool accessActive);

// The whole menu for this moment. `quit` ends the application.
QList<MenuEntry> menuEntries(AppModel& model, const WindowActions& windows, AppUpdateNeed need,
                             std::function<void()> quit);

} // namespace corvane
