/*
 * Builds what each sign-in step shows from the flow, the app model and the clock. The constructor
 * follows all the sources of change, and update then rebuilds the values of all steps at once,
 * whichever step is current. User actions go the other way: the screen checks whether the flow is
 * free, then hands it the work, and the result comes back through update. The busy state of the
 * flow is the shared guard that keeps a second job from starting over a running one.
 */
#include "Screens/SignIn/SignInScreen.h"

#include "Model/AppModel.h"
#include "Model/ProviderSignIn.h"
#include "SignIn/AppleSignIn.h"
#include "SignIn/GoogleSignIn.h"

#include "Problems/FailureReason.h"
#include "Support/Clock.h"

#include <QCoreApplication>

#include <chrono>

namespace corvane {

namespace D = SignInDecisions;
using Step = SignInFlow::Step;
using Provider = SignInFlow::Provider;

namespace {

QString signInText(const char* text) {
    return QCoreApplication::translate("SignInView", text);
}

} // namespace

SignInScreen::Providers SignInScreen::availableProviders() {
    return {AppleSignIn::isAvailable(), GoogleSignIn::isAvailable()};
}

// The flow has this screen as its QObject parent and is deleted with it. The closing updateNow
// fills the values before the constructor returns, so the first reader doesn't find empty ones.
SignInScreen::SignInScreen(AppModel& model, SignInFlow::PasskeyAssertionFunction passkeyAssertion,
                           Clock& clock, QObject* parent)
    : ScreenModel(parent, Timing::atOnce), m_model(model), m_clock(clock),
      m_flow(new SignInFlow(model, SignInFlow::SecondFactorStart::list, std::move(passkeyAssertion), clock,
                            this)),
      m_providers(availableProviders()), m_tick(clock.makeTimer()) {
    follow(&model);
    follow(m_flow);
    // The passing of time changes neither the model nor the flow, so the countdown needs the timer
    // as a source of its own.
    follow(m_tick.get(), &ClockTimer::timeout);
    updateNow();
}

SignInScreen::SignInScreen(AppModel& model, SignInFlow::PasskeyAssertionFunction passkeyAssertion,
                           QObject* parent)
    : SignInScreen(model, std::move(passkeyAssertion), systemClock(), parent) {}

// Defined here, where ClockTimer is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
SignInScreen::~SignInScreen() = default;

void SignInScreen::setProviders(Providers providers) {
    m_providers = providers;
    // The providers, like the fixed instant below, are plain members that nothing follows, so
    // their setters have to ask for the update themselves.
    updateNow();
}

void SignInScreen::setFixedNow(std::optional<QDateTime> instant) {
    m_fixedNow = std::move(instant);
    updateNow();
}

QDateTime SignInScreen::now() const {
    return m_fixedNow.value_or(m_clock.now());
}

// The assigned properties compare old and new values and signal only a difference. Rebuilding
// everything on a tick is therefore quiet for the steps whose values stayed equal.
void SignInScreen::update() {
    const SignInFlow& flow = *m_flow;
    const Step step = flow.step();
    const bool busy = flow.busy();
    const std::optional<Provider> waitingFor = flow.waitingFor();
    m_step = step;

    const std::optional<FailureReason>& reason = m_model.sessionEndReason();
    // The reason for the last session's end is hidden on the done step, where the person is signed
    // in again.
    m_notice = reason && step != Step::done ? std::optional(SignInNotice{title(*reason), message(*reason)})
                                            : std::nullopt;

    m_emailStep = SignInEmailShown{
        .apple = m_providers.apple,
        .google = m_providers.google,
        .appleLabel = D::providerLabel(Provider::apple, waitingFor),
        .googleLabel = D::providerLabel(Provider::google, waitingFor),
        .providersEnabled = !busy,
        .cancelShown = waitingFor.has_value(),
        .email = flow.email(),
        .error = flow.error(),
        .continueLabel = D::continueLabel(busy, waitingFor),
        .canContinue = flow.canSendCode(),
    };

    // Off the code step there is no countdown, which also stops the timer below.
    const std::optional<QString> countdown =
        step == Step::code ? D::resendCountdown(flow.resendAt(), now()) : std::nullopt;
    m_codeStep = SignInCodeShown{
        .sentTo = flow.email(),
        .code = flow.code(),
        .error = flow.error(),
        .checking = busy,
        .resendCountdown = countdown,
        .canResend = !busy,
    };
    // Against a fixed instant the countdown can't move, so no timer runs. A timer that is already
    // active isn't started again, because updates also come from typing and other changes between
    // ticks. Once less than a millisecond of waiting remains the countdown is none, and the timer
    // stops.
    if (countdown && !m_fixedNow) {
        if (!m_tick->isActive())
            m_tick->start(std::chrono::seconds(1));
    } else {
        m_tick->stop();
    }

    const std::optional<SecondFactorMethod> method = flow.method();
    const QString& secondCode = flow.secondCode();
    // Without a chosen method the header invites a choice from the list. The recovery button needs
    // a non-empty code and a free flow; the code's form isn't judged here.
    m_secondFactorStep = SignInSecondFactorShown{
        .method = method,
        .methods = flow.methods(),
        .header = method ? D::methodHeader(*method)
                         : D::Header{signInText("Confirm it's you"),
                                     signInText("Choose how you'd like to confirm this sign-in.")},
        .code = secondCode,
        .error = flow.error(),
        .checking = busy,
        .passkeyLabel = D::passkeyLabel(busy),
        .passkeyEnabled = !busy,
        .recoveryContinueLabel = D::recoveryContinueLabel(busy),
        .canContinueRecovery = !busy && !secondCode.isEmpty(),
        .otherMethodsShown = method.has_value() && flow.hasOtherMethods(),
    };

    m_nameStep = SignInNameShown{
        .firstName = flow.firstName(),
        .lastName = flow.lastName(),
        .error = flow.error(),
        .continueLabel = D::nameContinueLabel(busy),
        .canContinue = !busy && flow.canSubmitName(),
    };

    // The counts belong to the app model, not the flow, so the subtitle is refreshed by following
    // the model when the device list arrives.
    const DeviceList& devices = m_model.devices();
    m_doneStep = SignInDoneShown{D::doneSubtitle(devices.used, devices.limit), flow.error()};
}

// A call during a running check is dropped, not queued, so the caller has to ask again afterwards.
void SignInScreen::submitCodeWhenFree() {
    if (!m_flow->busy())
        m_flow->submitCode();
}

void SignInScreen::verifySecondFactorWhenFree() {
    if (!m_flow->busy())
        m_flow->verifySecondFactor();
}

// Made on first use with the screen as parent, which then owns it. The QPointer turns null if the
// object is deleted earlier, and the next call makes a new one.
AppleSignIn& SignInScreen::apple() {
    if (!m_apple)
        m_apple = new AppleSignIn(this);
    return *m_apple;
}

GoogleSignIn& SignInScreen::google() {
    if (!m_google)
        m_google = new GoogleSignIn(this);
    return *m_google;
}

void SignInScreen::signInWithApple() {
    // The check has to come first: the argument of signIn is evaluated before signIn is entered,
    // which would already create the browser object and call appleSignIn.
    if (m_flow->busy())
        return;
    m_flow->signIn(Provider::apple, appleSignIn(m_model, apple()));
}

void SignInScreen::signInWithGoogle() {
    if (m_flow->busy())
        return;
    m_flow->signIn(Provider::google, googleSignIn(m_model, google()));
}

void SignInScreen::cancelProviderSignIn() {
    // Without this check, a cancel while no provider is awaited would also stop other work of the
    // flow, such as a code check.
    if (!m_flow->waitingFor())
        return;
    // The flow first, so that the browser's end reaches a job that is no longer its own.
    m_flow->cancel();
    for (WebAuthenticator* web : browsers())
        web->cancel();
}

void SignInScreen::personReturned() {
    for (WebAuthenticator* web : browsers())
        web->personReturned();
}

void SignInScreen::personLeft() {
    for (WebAuthenticator* web : browsers())
        web->personLeft();
}

// Lists the browsers made so far, whether or not a sign-in is under way in them; before first use
// the list is empty and callers do nothing. The pointers are borrowed from the sign-in objects and
// shouldn't be kept.
QList<WebAuthenticator*> SignInScreen::browsers() const {
    QList<WebAuthenticator*> running;
    if (m_apple)
        running.append(&m_apple->web());
    if (m_google)
        running.append(&m_google->web());
    return running;
}

} // namespace corvane
