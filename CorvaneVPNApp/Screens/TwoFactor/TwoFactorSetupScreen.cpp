/*
 * Runs the two-factor setup sheet by joining the step it stands on to the flow that does the
 * requests. An action starts a coroutine that awaits the flow and then moves the step through go,
 * emits finished, or leaves the step alone when nothing came back. What is shown is rebuilt as one
 * value in update from the step, the flow's state, the hidden-error flag and the last copied text,
 * so a change to any of these needs an update after it.
 */
#include "Screens/TwoFactor/TwoFactorSetupScreen.h"

#include "Security/TwoFactorSetupFlow.h"

namespace corvane {

using Kind = TwoFactorSetupStep::Kind;

TwoFactorSetupScreen::TwoFactorSetupScreen(TwoFactorSetupFlow* flow, TwoFactorSetupStep step, QObject* parent)
    : ScreenModel(parent, Timing::atOnce), m_flow(flow), m_step(std::move(step)) {
    // As the parent, the screen deletes the flow with itself. The flow must not be null, since it
    // is used from here on without a test.
    m_flow->setParent(this);
    // A new error is news whatever the step: it shows again, even one equal to the hidden one.
    connect(m_flow, &TwoFactorSetupFlow::errorChanged, this, [this] { m_errorHidden = false; });
    // Comes after the connection above: Qt runs direct slots in the order they were connected, so
    // the flag is already cleared when a slot connected here reads it.
    follow(m_flow);
    updateNow();
}

void TwoFactorSetupScreen::update() {
    const TwoFactorSetupFlow& flow = *m_flow;
    const bool busy = flow.busy();
    const Kind kind = m_step.kind;
    // Assigned as a whole, so one change gives at most one shownChanged, and none when the new
    // value equals the old.
    m_shown = TwoFactorSetupShown{
        .step = m_step,
        .header = twoFactorSetupHeader(kind),
        .busy = busy,
        .code = flow.code(),
        .error = m_errorHidden ? std::nullopt : flow.error(),
        .turnOnLabel = turnOnLabel(busy),
        .canTurnOn = canTurnOn(flow.code(), busy),
        .createPasskeyLabel = createPasskeyLabel(busy),
        .footerEnabled = twoFactorFooterEnabled(kind, busy),
        .dismissible = twoFactorSetupDismissible(kind, busy),
        .copied = m_copied,
    };
}

void TwoFactorSetupScreen::go(TwoFactorSetupStep step) {
    // The step, the hidden error and the copied text are set before the flow's code is cleared,
    // because a signal from the flow may bring an update at once, which must not mix the new step
    // with the old error. The closing update covers a flow that signals nothing, such as when the
    // code was already empty.
    m_step = std::move(step);
    m_errorHidden = true;
    m_copied.reset();
    m_flow->setCode(QString());
    updateNow();
}

void TwoFactorSetupScreen::setCode(const QString& code) {
    m_flow->setCode(code);
}

void TwoFactorSetupScreen::copied(const QString& text) {
    m_copied = text;
    updateNow();
}

void TwoFactorSetupScreen::startAuthenticator() {
    start(runStartAuthenticator());
}

void TwoFactorSetupScreen::confirm() {
    // Only the scan and code steps carry an enrolment; on the others this does nothing. The
    // coroutine takes its own copy, so a later step change cannot alter the one being confirmed.
    if (m_step.enrolment)
        start(runConfirm(*m_step.enrolment));
}

void TwoFactorSetupScreen::createPasskey(const QString& name) {
    start(runCreatePasskey(name));
}

QCoro::Task<> TwoFactorSetupScreen::runStartAuthenticator() {
    QCoro::Task<std::optional<TotpEnrolment>> starting = m_flow->startTotp();
    const std::optional<TotpEnrolment> enrolment = co_await guarded(this, std::move(starting));
    // Without an enrolment the step stays, and an error the flow reports shows on it.
    if (enrolment)
        go(TwoFactorSetupStep::scan(*enrolment));
}

QCoro::Task<> TwoFactorSetupScreen::runConfirm(TotpEnrolment enrolment) {
    QCoro::Task<std::optional<QStringList>> confirming = m_flow->confirmTotp(std::move(enrolment));
    const std::optional<QStringList> codes = co_await guarded(this, std::move(confirming));
    finishEnrolment(codes);
}

// The name is taken by value: the coroutine outlives the call that started it, and a reference
// could dangle after the first wait.
QCoro::Task<> TwoFactorSetupScreen::runCreatePasskey(QString name) {
    QCoro::Task<std::optional<QStringList>> adding = m_flow->addPasskey(std::move(name));
    const std::optional<QStringList> codes = co_await guarded(this, std::move(adding));
    finishEnrolment(codes);
}

void TwoFactorSetupScreen::finishEnrolment(const std::optional<QStringList>& codes) {
    switch (enrolmentOutcome(codes)) {
    case EnrolmentOutcome::stay:
        break;
    case EnrolmentOutcome::close:
        Q_EMIT finished();
        break;
    case EnrolmentOutcome::showCodes:
        // The list is there to read, as this outcome comes only from a non-empty one. Moving to
        // the recovery step also makes the sheet refuse to be closed from outside.
        go(TwoFactorSetupStep::recovery(*codes));
        break;
    }
}

} // namespace corvane
