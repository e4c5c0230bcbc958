#pragma once

#include "Screens/MenuBar/MenuBarScreen.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace corvane {

class AppUpdateCheck;
class WindowActions;

namespace platform {
class StatusNotifierHost;
class StatusNotifierItem;
class SystemAppearance;
} // namespace platform

// The status-bar item and its menu: a tray item that follows the connection, the "show in menu
// bar" setting and the panel's light or dark look, and one menu of plain items that shows its
// screen's entries. The items are made once and updated in place as the entries change: an entry
// that stays (by its key) keeps its action, and so its id on the bus, and only entries that come,
// go or move change the layout. Where a
// status-notifier host runs (most desktops) the item and the menu go to it over D-Bus, and the menu
// follows what it shows as that changes; elsewhere the widget tray shows them. Where the desktop has no tray
// the menu is still built, and the main window stays the way in; a tray host that appears later gets the
// item.
class MenuBarMenu : public QObject {
    Q_OBJECT
public:
    MenuBarMenu(AppModel& model, WindowActions& windows, AppUpdateCheck& updateCheck,
                QObject* parent = nullptr);
    ~MenuBarMenu() override;

    // Applies the current state and follows every change from now on. Called once at start-up.
    void startObserving();
    // Applies the setting and the connection to the item.
    void refreshStatusItem();
    // Creates, removes and dresses the item.
    void applyStatusItem(bool visible, ConnectionState::Kind kind);
    // Makes the menu's items show the screen's entries; what they show already changes nothing.
    void build();

    QMenu* menu() const { return m_menu.get(); }
    // The widget tray's icon, where no status-notifier host runs.
    QSystemTrayIcon* statusItem() const { return m_statusItem; }
    // The item a status-notifier host shows.
    platform::StatusNotifierItem* notifierItem() const { return m_notifierItem.get(); }
    // The item's label for assistive technologies, also without a tray.
    QString statusLabel() const { return m_label; }
    MenuBarScreen& screen() const { return *m_screen; }
    QList<MenuEntry> entries() const { return m_screen->entries(); }
    // Replaces how the application quits (tests).
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    // The icon for a kind: the base glyph, dimmed for off, and 3 points wider with a corner dot
    // while connecting, reconnecting or failed; light on a dark panel, dark on a light one.
    static QImage statusImage(ConnectionState::Kind kind, bool darkPanel = true);
    // The account item's image: the initials in white on a grey circle.
    static QImage initialsImage(const QString& initials);
    // A title as a menu shows it literally: "&" would otherwise mark a shortcut and vanish.
    static QString literalTitle(const QString& title);
    static constexpr int kInitialsSide = 24;
    static constexpr int kBaseSide = 18;
    static constexpr int kDotSide = 5;

private:
    // Makes the menu's items show the entries, keeping each item whose key stays with its kind.
    void apply(QMenu* menu, const QList<MenuEntry>& entries);
    // A new item of the entry's kind.
    QAction* make(QMenu* menu, const MenuEntry& entry);
    void remove(QMenu* menu, QAction* action);
    // Writes the entry's title, states and action into the item; equal values change nothing.
    void dress(QAction* action, const MenuEntry& entry);

    AppModel& m_model;
    WindowActions& m_windows;
    AppUpdateCheck& m_updateCheck;
    std::unique_ptr<QMenu> m_menu;
    std::vector<std::unique_ptr<QMenu>> m_submenus;
    MenuBarScreen* m_screen;
    // What each item runs when clicked, as of the last update.
    QHash<QAction*, MenuCommand> m_runs;
    QSystemTrayIcon* m_statusItem = nullptr;
    std::unique_ptr<platform::StatusNotifierItem> m_notifierItem;
    std::unique_ptr<platform::SystemAppearance> m_panel;
    platform::StatusNotifierHost* m_host = nullptr;
    QString m_label;
    std::function<void()> m_quit;
    bool m_observing = false;
};

} // namespace corvane
