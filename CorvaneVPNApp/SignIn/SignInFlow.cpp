/*
 * Moves a sign-in from step to step with one current job at a time. An operation such as
 * sendCode() checks its preconditions and calls run(), which retires older work, starts the
 * coroutine through runLatestJob() and settles the error, busy and waitingFor when it ends. A
 * generation number and a cancellation token mark the current job; the work coroutines take a
 * Guard before their first wait and check it afterwards, before they touch the flow. A sign-in
 * answer goes to handle(), which leads to the second factor, the name step or finish().
 */
#include "SignIn/SignInFlow.h"

#include "SignIn/LatestJob.h"

#include "SignIn/SignInHost.h"
#include "SignIn/TaskCancelled.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Locale/TextCase.h"
#include "Problems/APIProblem.h"
#include "Support/Clock.h"

namespace corvane {

namespace {

// What a preview shows as a pending challenge; never sent.
const QString previewChallengeToken = QStringLiteral("preview-challenge");

// Keeps the order of the rest, which openingMethod() relies on when it falls back to the first
// method.
QList<SecondFactorMethod> withoutEmailCode(const QList<SecondFactorMethod>& methods) {
    QList<SecondFactorMethod> kept;
    for (const SecondFactorMethod method : methods)
        if (method != SecondFactorMethod::emailOtp)
            kept.append(method);
    return kept;
}

} // namespace

SignInFlow::SignInFlow(SignInHost& host, SecondFactorStart secondFactorStart,
                       PasskeyAssertionFunction passkeyAssertion, Clock& clock, QObject* parent)
    : QObject(parent), m_host(host), m_clock(clock), m_secondFactorStart(secondFactorStart),
      m_passkeyAssertion(std::move(passkeyAssertion)) {}

SignInFlow::SignInFlow(SignInHost& host, SecondFactorStart secondFactorStart,
                       PasskeyAssertionFunction passkeyAssertion, QObject* parent)
    : SignInFlow(host, secondFactorStart, std::move(passkeyAssertion), systemClock(), parent) {}

// A job still running finds the flow gone at its next step and stops there; its token keeps a
// sign-in that answers afterwards from storing a session.
SignInFlow::~SignInFlow() {
    // Stale first: a job that its cancellation ends at once must not settle into this flow.
    ++m_generation;
    m_cancellation.cancel();
}

void SignInFlow::dropRunningWork() {
    ++m_generation;
    m_cancellation.cancel();
    // The next job needs a fresh token, or it would start with the cancelled one.
    m_cancellation = platform::http::CancellationToken();
}

// An equal value emits nothing, so a view that writes back what it was just told starts no loop.
// The field is set before the signal, so slots already read the new value.
template <typename T> void SignInFlow::assign(T& field, T value, void (SignInFlow::*changed)()) {
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(this->*changed)();
}

void SignInFlow::setEmail(QString value) {
    assign(m_email, std::move(value), &SignInFlow::emailChanged);
}
void SignInFlow::setCode(QString value) {
    assign(m_code, std::move(value), &SignInFlow::codeChanged);
}
void SignInFlow::setSecondCode(QString value) {
    assign(m_secondCode, std::move(value), &SignInFlow::secondCodeChanged);
}
void SignInFlow::setFirstName(QString value) {
    assign(m_firstName, std::move(value), &SignInFlow::firstNameChanged);
}
void SignInFlow::setLastName(QString value) {
    assign(m_lastName, std::move(value), &SignInFlow::lastNameChanged);
}
void SignInFlow::setInviteCode(QString value) {
    assign(m_inviteCode, std::move(value), &SignInFlow::inviteCodeChanged);
}
void SignInFlow::setInviteReward(std::optional<qint64> value) {
    assign(m_inviteReward, value, &SignInFlow::inviteRewardChanged);
}
void SignInFlow::setError(std::optional<QString> value) {
    assign(m_error, std::move(value), &SignInFlow::errorChanged);
}
void SignInFlow::setStep(Step value) {
    assign(m_step, value, &SignInFlow::stepChanged);
}
void SignInFlow::setMethod(std::optional<SecondFactorMethod> value) {
    assign(m_method, value, &SignInFlow::methodChanged);
}
void SignInFlow::setMethods(QList<SecondFactorMethod> value) {
    assign(m_methods, std::move(value), &SignInFlow::methodsChanged);
}
void SignInFlow::setResendAt(std::optional<QDateTime> value) {
    assign(m_resendAt, std::move(value), &SignInFlow::resendAtChanged);
}
void SignInFlow::setBusy(bool value) {
    assign(m_busy, value, &SignInFlow::busyChanged);
}
void SignInFlow::setWaitingFor(std::optional<Provider> value) {
    assign(m_waitingFor, value, &SignInFlow::waitingForChanged);
}
void SignInFlow::setIsNewUser(bool value) {
    assign(m_isNewUser, value, &SignInFlow::isNewUserChanged);
}

// The TaskCancelled thrown here ends in runLatestJob(), whose own test of flow and generation then
// drops it without settling.
void SignInFlow::Guard::check() const {
    if (!m_flow || m_flow->m_generation != m_generation)
        throw TaskCancelled();
}

// --- e-mail and code steps

bool SignInFlow::canSendCode() const {
    // A rough test only: "a@" passes, and the service can still answer with a validation_error.
    return !m_busy && m_email.trimmed().contains(QLatin1Char('@'));
}

void SignInFlow::sendCode() {
    if (!canSendCode())
        return;
    run([this] { return sendCodeWork(); });
}

QCoro::Task<> SignInFlow::sendCodeWork() {
    // Taken before the first wait, when run() has just set the generation. After a wait, check()
    // has to come before any use of a member, as the flow may be gone.
    const Guard current = guard();
    QCoro::Task<CodeSent> requesting = m_host.api().requestOtp(m_email.trimmed());
    const CodeSent sent = co_await std::move(requesting);
    current.check();
    // The cast drops fractions of a second: a wait of 1500 ms would count as 1 s.
    const auto wait = std::chrono::duration_cast<std::chrono::seconds>(sent.resendAfter);
    setResendAt(m_clock.now().addSecs(wait.count()));
    setCode(QString());
    setStep(Step::code);
}

void SignInFlow::submitCode() {
    // Any length other than six is ignored without an error, and so is a submit while a job runs.
    if (locale::userCharacters(m_code).size() != 6 || m_busy)
        return;
    run([this] { return submitCodeWork(); });
}

QCoro::Task<> SignInFlow::submitCodeWork() {
    const Guard current = guard();
    QCoro::Task<SignInStep> verifying =
        m_host.api().verifyOtp(m_email.trimmed(), m_code, true, current.cancellation());
    std::optional<SignInStep> answer;
    try {
        answer = co_await std::move(verifying);
    } catch (...) {
        // A stale job leaves here with TaskCancelled, so it cannot clear a code typed since. For
        // the current job any failure empties the field, and the original exception goes on to be
        // worded.
        current.check();
        setCode(QString());
        throw;
    }
    current.check();
    QCoro::Task<> handling = handle(std::move(*answer));
    co_await std::move(handling);
}

// --- the one work job

void SignInFlow::run(Operation operation) {
    setBusy(true);
    setError(std::nullopt);
    // Captured before the job starts, because the job may change the step or method before it
    // fails.
    const AuthErrorCopy::Context context = AuthErrorCopy::Context::signIn(m_step, m_method);
    dropRunningWork();
    // Read after dropRunningWork() has raised the counter; an earlier value would look stale, the
    // outcome would never settle and busy would stay on.
    const quint64 generation = m_generation;
    runLatestJob(this, &m_generation, generation, std::move(operation),
                 [this, context](std::exception_ptr failure) {
                     // showFailure() reads m_waitingFor to choose its wording, so that field is
                     // cleared only afterwards.
                     if (failure)
                         showFailure(failure, context);
                     setBusy(false);
                     setWaitingFor(std::nullopt);
                 });
}

void SignInFlow::showFailure(std::exception_ptr failure, const AuthErrorCopy::Context& context) {
    try {
        std::rethrow_exception(failure);
    } catch (const APIProblem& problem) {
        // A provider sign-in shows the service's own words for a refusal.
        if (m_waitingFor)
            setError(problem.status <= 499 ? problem.title : AuthErrorCopy::serverMessage);
        else
            setError(AuthErrorCopy::message(failure, context, hasOtherMethods()));
    } catch (...) {
        setError(AuthErrorCopy::message(failure, context, hasOtherMethods()));
    }
}

QCoro::Task<> SignInFlow::handle(SignInStep step) {
    if (const auto* challenge = step.asSecondFactor()) {
        m_challengeToken = challenge->challengeToken;
        setMethods(withoutEmailCode(challenge->methods));
        setMethod(openingMethod(challenge->methods, m_secondFactorStart));
        setSecondCode(QString());
        // The step changes last, so a slot on stepChanged finds the token, the methods and the
        // opening method in place.
        setStep(Step::twoFactor);
        co_return;
    }
    // A new account stops at the name step without finish(), so no session is started yet.
    if (step.asSignedIn()->isNewUser) {
        setStep(Step::name);
        co_return;
    }
    QCoro::Task<> finishing = finish();
    co_await std::move(finishing);
}

QCoro::Task<> SignInFlow::finish() {
    setStep(Step::done);
    QCoro::Task<> starting = m_host.startSession();
    co_await std::move(starting);
}

std::optional<SecondFactorMethod> SignInFlow::openingMethod(const QList<SecondFactorMethod>& offered,
                                                            SecondFactorStart start) {
    const QList<SecondFactorMethod> left = withoutEmailCode(offered);
    // A list of one offers no choice, so that method opens directly: totp with emailOtp gives
    // totp, while passkey with totp gives none and shows the list.
    if (start == SecondFactorStart::list)
        return left.size() == 1 ? std::optional(left.first()) : std::nullopt;
    if (left.isEmpty())
        return std::nullopt;
    // Passkey comes first, then totp, then whatever the service listed first: recoveryCode with
    // totp gives totp.
    if (left.contains(SecondFactorMethod::passkey))
        return SecondFactorMethod::passkey;
    if (left.contains(SecondFactorMethod::totp))
        return SecondFactorMethod::totp;
    return left.first();
}

// A dropped job never reaches its settle callback, so busy and waitingFor have to be cleared here.
void SignInFlow::cancel() {
    dropRunningWork();
    setBusy(false);
    setWaitingFor(std::nullopt);
}

// The names, the invite code and resendAt stay as well; the codes, the challenge and the refused
// invite code belong to the attempt being dropped.
void SignInFlow::restart() {
    dropRunningWork();
    setStep(Step::email);
    setCode(QString());
    setSecondCode(QString());
    setMethod(std::nullopt);
    setMethods({});
    m_challengeToken.reset();
    m_refusedInviteCode.reset();
    setError(std::nullopt);
    setBusy(false);
    setWaitingFor(std::nullopt);
}

void SignInFlow::goBack() {
    // Calls from the email, name and done steps do nothing.
    if (m_step == Step::code || m_step == Step::twoFactor)
        restart();
}

void SignInFlow::configureForPreview(Step step, QString email, const QList<SecondFactorMethod>& methods,
                                     std::optional<SecondFactorMethod> method,
                                     std::chrono::seconds resendIn) {
    setStep(step);
    setEmail(std::move(email));
    setMethods(withoutEmailCode(methods));
    setMethod(method);
    // The unfiltered list decides here, so emailOtp alone still sets a challenge although
    // m_methods ends up empty.
    m_challengeToken = methods.isEmpty() ? std::nullopt : std::optional(previewChallengeToken);
    setResendAt(m_clock.now().addSecs(resendIn.count()));
}

} // namespace corvane
