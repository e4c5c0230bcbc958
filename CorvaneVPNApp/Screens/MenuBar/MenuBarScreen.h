#pragma once

#include "Screens/MenuBar/MenuEntries.h"
#include "Screens/ScreenModel.h"

#include "Billing/MacSheet.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class AppUpdateCheck;

// What the status-bar item and its menu show: the item's state and label, whether it shows at
// all, and the menu's entries; and what the entries do. It follows the model inside each change:
// at times the tray is all a person sees of the application.
class MenuBarScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(ConnectionState::Kind kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
    Q_PROPERTY(QString headerLine READ headerLine NOTIFY headerLineChanged)
    Q_PROPERTY(bool headerOn READ isHeaderOn NOTIFY headerOnChanged)
    Q_PROPERTY(bool signedIn READ isSignedIn NOTIFY signedInChanged)
    Q_PROPERTY(QList<MenuEntry> entries READ entries NOTIFY entriesChanged)
public:
    MenuBarScreen(AppModel& model, AppUpdateCheck& updateCheck, QObject* parent = nullptr);

    ConnectionState::Kind kind() const { return m_kind; }
    // The "show in menu bar" setting.
    bool isShown() const { return m_shown; }
    // The item's words for assistive technologies and its tip.
    QString label() const { return m_label; }
    QString headerLine() const { return m_headerLine; }
    bool isHeaderOn() const { return m_headerOn; }
    bool isSignedIn() const { return m_signedIn; }
    QList<MenuEntry> entries() const { return m_entries; }

    // What an entry does; the windows it needs are asked for with the signals below.
    void run(const MenuCommand& command);
    // The header switch: disconnects while up; while down connects unless a blocker stands in the
    // way, which brings up the connect page instead.
    void toggle();

Q_SIGNALS:
    void kindChanged();
    void shownChanged();
    void labelChanged();
    void headerLineChanged();
    void headerOnChanged();
    void signedInChanged();
    void entriesChanged();
    // The main window, with a sheet over it when one is given.
    void mainWindowRequested(const std::optional<MacSheet>& sheet);
    void settingsRequested();
    void quitRequested();

private:
    void update() override;

    AppModel& m_model;
    AppUpdateCheck& m_updateCheck;
    Q_OBJECT_BINDABLE_PROPERTY(MenuBarScreen, ConnectionState::Kind, m_kind, &MenuBarScreen::kindChanged)
    Q_OBJECT_BINDABLE_PROPERTY(MenuBarScreen, bool, m_shown, &MenuBarScreen::shownChanged)
    Q_OBJECT_BINDABLE_PROPERTY(MenuBarScreen, QString, m_label, &MenuBarScreen::labelChanged)
    Q_OBJECT_BINDABLE_PROPERTY(MenuBarScreen, QString, m_headerLine, &MenuBarScreen::headerLineChanged)
    Q_OBJECT_BINDABLE_PROPERTY(MenuBarScreen, bool, m_headerOn, &MenuBarScreen::headerOnChanged)
    Q_OBJECT_BINDABLE_PROPERTY(MenuBarScreen, bool, m_signedIn, &MenuBarScreen::signedInChanged)
    Q_OBJECT_BINDABLE_PROPERTY(MenuBarScreen, QList<MenuEntry>, m_entries, &MenuBarScreen::entriesChanged)
};

} // namespace corvane
