#pragma once

// The status-bar menu as plain entries, decided from the model, so that tests read what the menu
// holds without a tray. Every entry is a plain menu item: most desktops show a tray's menu through
// D-Bus, which carries titles, states and images but no widgets.

#include "Model/AppModel.h"
#include "Notifications/Screen.h"
#include "Shell/AppUpdateCheck.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// What an item does when clicked.
struct MenuCommand {
    enum class Kind {
        none,
        toggle,        // the header switch's rules
        disconnect,    // only ever a disconnect
        select,        // choose `target`
        showScreen,    // `screen` in the main window
        invite,        // the invitation, in the main window
        billing,       // the plans without a paid plan, else billing
        showPlans,     // the plans over the main window
        showMain,      // the main window
        installUpdate, // the update that is ready
        settings,
        quit,
    };
    Kind kind = Kind::none;
    std::optional<ConnectTarget> target;
    Screen screen = Screen::connect;
    bool operator==(const MenuCommand&) const = default;
};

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
    MenuCommand command;
    QList<MenuEntry> children;
    // Tells the entry apart from the others of its menu, whatever it shows: an item that stays
    // keeps its place in the tray (and its id on the bus) as its words change.
    QString key;
    friend bool operator==(const MenuEntry& a, const MenuEntry& b);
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
// "3 of 5 devices · Active plan" and its variants.
QString accountSubtitle(const DeviceList& devices, bool accessActive);

// The whole menu for this moment.
QList<MenuEntry> menuEntries(const AppModel& model, AppUpdateNeed need);

} // namespace corvane
