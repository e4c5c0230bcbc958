/*
 * Holds the permission screen's state and runs the flows behind its buttons. Each flow changes
 * m_state and then calls updateNow, so that update derives the shown properties through
 * AllowVPNDecisions. Allowing and moving share the busy flag: it is set before the coroutine
 * starts and cleared once there is an outcome, so a second click meanwhile does nothing.
 */
#include "Screens/Onboarding/AllowVPNScreen.h"

#include "Model/AppModel.h"

namespace corvane {

namespace D = AllowVPNDecisions;

AllowVPNScreen::AllowVPNScreen(AppModel& model, AllowVPNDesktop desktop,
                               std::optional<TunnelDriverError> failure, QObject* parent)
    : ScreenModel(parent), m_model(model), m_desktop(std::move(desktop)) {
    m_state.failure = std::move(failure);
    // The function may be left empty, and calling an empty std::function throws, so it is tested
    // first.
    m_state.installedCopy = m_desktop.installedCopyExists && m_desktop.installedCopyExists();
    follow(&model);
    updateNow();
}

void AllowVPNScreen::update() {
    // Read from the model first, as the decisions below depend on it.
    m_state.awaitingApproval = m_model.awaitingApproval();
    const bool approval = D::showsApproval(m_state);
    const bool refused = D::permissionRefused(m_state);
    m_showsApproval = approval;
    m_refused = refused;
    // The refusal hides the body; the one it hides is the text shown before the refusal.
    D::State unrefused = m_state;
    if (refused)
        unrefused.failure.reset();
    m_body = D::body(unrefused).value_or(QString());
    m_steps = D::permissionSteps(m_state);
    // A refusal says itself in its notice, not in a red line.
    m_failure = refused && !approval ? std::nullopt : D::failureText(m_state);
    m_settingsMissing = D::showsSettingsMissing(m_state);
    m_primaryLabel = D::primaryLabel(m_state);
    m_primaryEnabled = D::primaryEnabled(m_state);
}

void AllowVPNScreen::primary() {
    if (D::primaryAction(m_state) == D::PrimaryAction::move)
        move();
    else
        allow();
}

void AllowVPNScreen::allow() {
    if (m_state.busy)
        return;
    m_state.busy = true;
    // Clearing the old failure takes away its notice or red line and lets the button show the
    // waiting label.
    m_state.failure.reset();
    updateNow();
    start(runAllow());
}

QCoro::Task<> AllowVPNScreen::runAllow() {
    std::optional<TunnelDriverError> failure;
    try {
        QCoro::Task<> allowing = m_model.allowVPN();
        co_await guarded(this, std::move(allowing));
    } catch (const ContextDestroyed&) {
        // Passed on, so that the next clause doesn't take it for a failed attempt and no member is
        // touched afterwards.
        throw;
    } catch (...) {
        failure = D::failureOf(std::current_exception());
    }
    m_state.failure = failure;
    m_state.busy = false;
    // Comes after the failure and the busy flag are stored, because openSettings may update the
    // screen itself.
    if (failure && D::opensExtensionSettings(*failure))
        openSettings(SettingsPane::extension);
    updateNow();
}

void AllowVPNScreen::move() {
    if (m_state.busy)
        return;
    // Set before the queued call, so a click that arrives ahead of it is turned away. The failure
    // stays, as it is what keeps the move's label and steps on screen.
    m_state.busy = true;
    m_state.moveFailed = false;
    updateNow();
    // After the busy label is drawn; the copy itself runs on a worker.
    QMetaObject::invokeMethod(
        this, [this] { start(runMove()); }, Qt::QueuedConnection);
}

QCoro::Task<> AllowVPNScreen::runMove() {
    bool moved = false;
    try {
        QCoro::Task<bool> moving = m_desktop.moveToApplications();
        moved = co_await guarded(this, std::move(moving));
    } catch (const ContextDestroyed&) {
        throw;
    } catch (...) {
        // A move that broke off is a move that failed: the way by hand shows.
        moved = false;
    }
    m_state.moveFailed = !moved;
    m_state.busy = false;
    updateNow();
}

void AllowVPNScreen::openSettings(SettingsPane pane) {
    // The opener is asked on each call; the flag only spares a repeated update when it fails
    // again.
    if (m_desktop.openSettings(pane) || m_state.settingsMissing)
        return;
    m_state.settingsMissing = true;
    updateNow();
}

void AllowVPNScreen::skip() {
    m_model.skipPermission();
}

// Waiting again means a new allow attempt, which is needless while one is already running.
void AllowVPNScreen::resumeApproval() {
    if (m_model.awaitingApproval() && !m_state.busy)
        allow();
}

void AllowVPNScreen::recheckInstalledCopy() {
    m_state.installedCopy = m_desktop.installedCopyExists && m_desktop.installedCopyExists();
    updateNow();
}

} // namespace corvane
