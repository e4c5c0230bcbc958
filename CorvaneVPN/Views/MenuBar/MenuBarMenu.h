#pragma once

#include "Views/MenuBar/MenuEntries.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace corvane {

class AppUpdateCheck;
class WindowActions;

// The status-bar item and its menu: a tray icon that follows the connection and the "show in menu
// bar" setting, and one menu rebuilt from the model each time it opens. Where the desktop has no
// tray the menu is still built, and the main window stays the way in.
class MenuBarMenu : public QObject {
    Q_OBJECT
public:
    MenuBarMenu(AppModel& model, WindowActions& windows, AppUpdateCheck& updateCheck,
                QObject* parent = nullptr);
    ~MenuBarMenu() override;

    // Applies the current state and follows every change from now on. Called once at start-up.
    void startObserving();
    // Reads the setting and the connection and applies them to the item.
    void refreshStatusItem();
    // Creates, removes and dresses the item.
    void applyStatusItem(bool visible, ConnectionState::Kind kind);
    // Empties the menu and fills it from the model.
    void build();

    QMenu* menu() const { return m_menu.get(); }
    QSystemTrayIcon* statusItem() const { return m_statusItem; }
    // The item's label for assistive technologies, also without a tray.
    QString statusLabel() const { return m_label; }
    // What the menu holds after the last build.
    const QList<MenuEntry>& entries() const { return m_entries; }
    // Replaces how the application quits (tests).
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    // The icon for a kind: the base glyph, dimmed for off, and 3 points wider with a corner dot
    // while connecting, reconnecting or failed.
    static QImage statusImage(ConnectionState::Kind kind);
    static constexpr int kBaseSide = 18;
    static constexpr int kDotSide = 5;

private:
    void fill(QMenu* menu, const QList<MenuEntry>& entries);

    AppModel& m_model;
    WindowActions& m_windows;
    AppUpdateCheck& m_updateCheck;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_statusItem = nullptr;
    QString m_label;
    QList<MenuEntry> m_entries;
    std::function<void()> m_quit;
    bool m_observing = false;
};

} // namespace corvane
