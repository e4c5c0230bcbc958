/*
 * Mirrors the step-up flow into one value the view reads, and hands the view's requests back to
 * the flow. A change of the flow, or of the account when one is given, leads to an update that
 * rebuilds the whole value. The screen itself remembers only that it has started and that it has
 * announced the confirmation.
 */
#include "Screens/StepUp/StepUpScreen.h"

#include "Security/StepUpFlow.h"

namespace corvane {

StepUpScreen::StepUpScreen(StepUpFlow* flow, QObject* account, QObject* parent)
    : ScreenModel(parent, Timing::atOnce), m_flow(flow) {
    // The screen becomes the flow's QObject parent, so the flow is deleted with it.
    m_flow->setParent(this);
    follow(m_flow);
    if (account)
        follow(account);
    updateNow();
}

void StepUpScreen::update() {
    const StepUpFlow& flow = *m_flow;
    const std::optional<SecondFactorMethod> method = flow.method();
    const bool busy = flow.busy();
    const QList<SecondFactorMethod> methods = flow.methods();
    // The methods are listed only while none is chosen, but their full count still decides whether
    // another can be offered.
    m_shown = StepUpShown{
        .method = method,
        .methods = method ? QList<SecondFactorMethod>() : methods,
        .prompt = stepUpPrompt(method, flow.sentTo()),
        .code = flow.code(),
        .error = flow.error(),
        .busy = busy,
        .recoveryLabel = recoveryButtonLabel(busy),
        .canSubmitRecovery = canSubmitRecoveryCode(flow.code(), busy),
        .passkeyLabel = passkeyButtonLabel(busy),
        .otherMethodsShown = showsOtherMethods(method, methods.size() > 1),
    };
    // Confirming is an event, not a state shown: the page carries on once.
    if (flow.confirmed() && !m_confirmed) {
        // Set before the signal, so an update caused by a slot doesn't announce it twice.
        m_confirmed = true;
        Q_EMIT confirmed();
    }
}

void StepUpScreen::start() {
    if (m_started)
        return;
    m_started = true;
    m_flow->start();
}

void StepUpScreen::choose(std::optional<SecondFactorMethod> method) {
    m_flow->choose(method);
}

void StepUpScreen::setCode(const QString& code) {
    m_flow->setCode(code);
}

void StepUpScreen::verify() {
    m_flow->verify();
}

void StepUpScreen::verifyWhenFree() {
    if (!m_flow->busy())
        m_flow->verify();
}

void StepUpScreen::resend() {
    m_flow->resend();
}

void StepUpScreen::usePasskey() {
    m_flow->usePasskey();
}

} // namespace corvane
