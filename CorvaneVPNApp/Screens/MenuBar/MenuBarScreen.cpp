/*
 * Works out what the menu bar item and its menu show, and carries out the menu's commands.
 * update() reads the connection, the preferences and the update check into the shown values; run()
 * takes a chosen command and either acts on the model or emits a signal, leaving windows, settings
 * and quitting to the listener.
 */
#include "Screens/MenuBar/MenuBarScreen.h"

#include "Notifications/NotificationsModel.h"
#include "Preferences/Preferences.h"
#include "Shell/AppUpdateCheck.h"
#include "Shell/AppUpdating.h"
#include "SmartLocation/SmartLocationModel.h"

namespace corvane {

MenuBarScreen::MenuBarScreen(AppModel& model, AppUpdateCheck& updateCheck, QObject* parent)
    : ScreenModel(parent, Timing::atOnce), m_model(model), m_updateCheck(updateCheck) {
    follow(&model);
    follow(&model.preferences());
    follow(&model.smartLocation());
    // Follows this one signal, as need() is all that update() reads from the check.
    follow(&updateCheck, &AppUpdateCheck::needChanged);
    updateNow();
}

void MenuBarScreen::update() {
    const ConnectionState::Kind kind = m_model.connectionState().kind();
    m_kind = kind;
    m_shown = m_model.preferences().showInMenuBar();
    m_label = menuBarLabel(kind);
    m_headerLine = menuHeaderLine(m_model);
    m_headerOn = menuHeaderOn(m_model);
    m_signedIn = m_model.user().has_value();
    m_entries = menuEntries(m_model, m_updateCheck.need());
}

void MenuBarScreen::toggle() {
    // Comes before the blocker test, so that whatever blocks connecting can't keep an active
    // connection from being switched off.
    if (m_model.connectionState().isActive()) {
        m_model.toggleConnection();
        return;
    }
    // Instead of trying to connect, brings up the main window on the connect screen.
    if (m_model.connectBlocker()) {
        m_model.setScreen(Screen::connect);
        Q_EMIT mainWindowRequested(std::nullopt);
        return;
    }
    m_model.toggleConnection();
}

void MenuBarScreen::run(const MenuCommand& command) {
    using Kind = MenuCommand::Kind;
    switch (command.kind) {
    case Kind::none:
        return;
    case Kind::toggle:
        toggle();
        return;
    case Kind::disconnect:
        m_model.disconnect();
        return;
    case Kind::select:
        if (command.target)
            m_model.select(*command.target);
        return;
    case Kind::showScreen:
        m_model.setScreen(command.screen);
        Q_EMIT mainWindowRequested(std::nullopt);
        return;
    case Kind::invite:
        // Set before the window is requested, so that the destination is already waiting when the
        // window comes up.
        m_model.notifications().setPendingDestination(NotificationDestination::invite());
        Q_EMIT mainWindowRequested(std::nullopt);
        return;
    case Kind::billing:
        // Without a paid plan or a subscription record the plans sheet opens in place of billing.
        Q_EMIT mainWindowRequested(m_model.isFree() || !m_model.subscription() ? MacSheet::plans()
                                                                               : MacSheet::billing());
        return;
    case Kind::showPlans:
        Q_EMIT mainWindowRequested(MacSheet::plans());
        return;
    case Kind::showMain:
        Q_EMIT mainWindowRequested(std::nullopt);
        return;
    case Kind::installUpdate:
        // The updater may be absent; the command then does nothing.
        if (const auto& updater = m_model.updater())
            updater->checkForUpdates();
        return;
    case Kind::settings:
        Q_EMIT settingsRequested();
        return;
    case Kind::quit:
        Q_EMIT quitRequested();
        return;
    }
}

} // namespace corvane
