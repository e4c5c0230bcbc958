#pragma once

#include "Views/MenuBar/MenuEntries.h"

#include "Kit/Support/BuiltFrom.h"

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
class PageReads;
class WindowActions;

namespace platform {
class StatusNotifierHost;
class StatusNotifierItem;
class SystemAppearance;
} // namespace platform

// The status-bar item and its menu: a tray item that follows the connection, the "show in menu
// bar" setting and the panel's light or dark look, and one menu of plain items brought up to date
// from the model each time it opens. An update changes the items in place: an item that stays keeps
// its action (and so its id on the bus), and only items that come or go change the layout. Where a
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
    // Reads the setting and the connection and applies them to the item, following them from then on.
    void refreshStatusItem();
    // Creates, removes and dresses the item.
    void applyStatusItem(bool visible, ConnectionState::Kind kind);
    // Brings the menu's items up to date with the model.
    void build();

    QMenu* menu() const { return m_menu.get(); }
    // The widget tray's icon, where no status-notifier host runs.
    QSystemTrayIcon* statusItem() const { return m_statusItem; }
    // The item a status-notifier host shows.
    platform::StatusNotifierItem* notifierItem() const { return m_notifierItem.get(); }
    // The item's label for assistive technologies, also without a tray.
    QString statusLabel() const { return m_label; }
    // What the menu holds after the last build.
    const QList<MenuEntry>& entries() const { return m_entries; }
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
    // Makes the menu's items show the entries, keeping each item whose kind still fits its place.
    void apply(QMenu* menu, const QList<MenuEntry>& entries);
    // A new item of the entry's kind, placed before `before` (at the end when null).
    QAction* insert(QMenu* menu, const MenuEntry& entry, QAction* before);
    void remove(QMenu* menu, QAction* action);
    // Writes the entry's title, states and action into the item; equal values change nothing.
    void dress(QAction* action, const MenuEntry& entry);

    AppModel& m_model;
    WindowActions& m_windows;
    AppUpdateCheck& m_updateCheck;
    std::unique_ptr<QMenu> m_menu;
    std::vector<std::unique_ptr<QMenu>> m_submenus;
    // What each item runs when clicked, as of the last update.
    QHash<QAction*, std::function<void()>> m_runs;
    QSystemTrayIcon* m_statusItem = nullptr;
    std::unique_ptr<platform::StatusNotifierItem> m_notifierItem;
    std::unique_ptr<platform::SystemAppearance> m_panel;
    platform::StatusNotifierHost* m_host = nullptr;
    PageReads* m_itemReads = nullptr;
    PageReads* m_reads = nullptr;
    BuiltFrom<std::optional<QString>> m_shownExit;
    QString m_label;
    QList<MenuEntry> m_entries;
    std::function<void()> m_quit;
    bool m_observing = false;
};

} // namespace corvane
