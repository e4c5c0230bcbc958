/*
 * Runs the re-verification jobs and publishes their state through change signals. resend(),
 * verify() and usePasskey() wrap their work in a job for run(), which numbers it, sets busy and
 * hands it to runLatestJob(). The job carries a Guard with that number and checks it after a wait,
 * before it touches the flow's members again. A successful verification ends in confirmed, a
 * failure in the text of error.
 */
#include "Security/StepUpFlow.h"

#include "Security/AccountSecurityHost.h"
#include "Security/TypedText.h"
#include "SignIn/LatestJob.h"
#include "SignIn/TaskCancelled.h"

#include "Facade/Interfaces/SignInAPI.h"

#include <algorithm>

namespace corvane {

StepUpFlow::StepUpFlow(AccountSecurityHost& host, PasskeyAssertionFunction passkeyAssertion, QObject* parent)
    : QObject(parent), m_host(host), m_passkeyAssertion(std::move(passkeyAssertion)) {}

// A job still running finds the flow gone at its next step and stops there.
StepUpFlow::~StepUpFlow() = default;

// The field changes before the signal goes out, so a slot that reads it back sees the new value.
// Setting an equal value emits nothing, which keeps two-way bindings from going round in circles.
template <typename T> void StepUpFlow::assign(T& field, T value, void (StepUpFlow::*changed)()) {
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(this->*changed)();
}

void StepUpFlow::setCode(QString value) {
    assign(m_code, std::move(value), &StepUpFlow::codeChanged);
}
void StepUpFlow::setError(std::optional<QString> value) {
    assign(m_error, std::move(value), &StepUpFlow::errorChanged);
}
void StepUpFlow::setMethod(std::optional<SecondFactorMethod> value) {
    assign(m_method, value, &StepUpFlow::methodChanged);
}
void StepUpFlow::setSentTo(std::optional<QString> value) {
    assign(m_sentTo, std::move(value), &StepUpFlow::sentToChanged);
}
void StepUpFlow::setBusy(bool value) {
    assign(m_busy, value, &StepUpFlow::busyChanged);
}
void StepUpFlow::setConfirmed(bool value) {
    assign(m_confirmed, value, &StepUpFlow::confirmedChanged);
}

void StepUpFlow::Guard::check() const {
    if (!m_flow || m_flow->m_generation != m_generation)
        throw TaskCancelled();
}

QList<SecondFactorMethod> StepUpFlow::methods() const {
    const std::optional<User> user = m_host.user();
    const std::optional<MfaOverview> overview = m_host.mfa();
    // Either source is enough, so two-factor sign-in counts as on even without an overview. No
    // factor can be found enrolled then, and the list is the recovery code alone.
    const bool twoFactorOn = (user && user->mfaEnabled) || (overview && overview->enabled);
    if (!twoFactorOn)
        return {SecondFactorMethod::emailOtp};
    const auto enrolled = [&overview](MfaFactor::Kind kind) {
        return overview && std::any_of(overview->factors.cbegin(), overview->factors.cend(),
                                       [kind](const MfaFactor& factor) { return factor.kind == kind; });
    };
    QList<SecondFactorMethod> offered;
    if (enrolled(MfaFactor::Kind::passkey))
        offered.append(SecondFactorMethod::passkey);
    if (enrolled(MfaFactor::Kind::totp))
        offered.append(SecondFactorMethod::totp);
    offered.append(SecondFactorMethod::recoveryCode);
    return offered;
}

void StepUpFlow::start() {
    // With a method already picked, starting again would wipe what was typed and could send a
    // second code.
    if (m_method)
        return;
    const QList<SecondFactorMethod> offered = methods();
    if (offered == QList<SecondFactorMethod>{SecondFactorMethod::emailOtp}) {
        setMethod(SecondFactorMethod::emailOtp);
        setCode(QString());
        setError(std::nullopt);
        resend();
        return;
    }
    if (offered.contains(SecondFactorMethod::passkey))
        setMethod(SecondFactorMethod::passkey);
    else
        setMethod(offered.isEmpty() ? std::nullopt : std::optional(offered.first()));
    setCode(QString());
    setError(std::nullopt);
}

void StepUpFlow::choose(std::optional<SecondFactorMethod> method) {
    setMethod(method);
    setCode(QString());
    setError(std::nullopt);
}

void StepUpFlow::resend() {
    // Has no busy test, unlike verify() and usePasskey(): a new request for a code replaces the
    // job that is running.
    run([this] { return sendCode(Guard(this, m_generation)); });
}

void StepUpFlow::verify() {
    if (!m_method || m_busy)
        return;
    const QString code = trimmedSpacesAndTabs(m_code);
    if (code.isEmpty())
        return;
    run([this, method = *m_method, code] { return submit(Guard(this, m_generation), method, code); });
}

void StepUpFlow::usePasskey() {
    if (m_busy)
        return;
    run([this] { return confirmWithPasskey(Guard(this, m_generation)); });
}

void StepUpFlow::run(Job job) {
    setBusy(true);
    setError(std::nullopt);
    // Taken now, so that a failure is worded for the method the job started with, even if another
    // is chosen meanwhile.
    const AuthErrorCopy::Context context = AuthErrorCopy::Context::stepUp(m_method);
    // The number goes up before the job is handed over, because the job's lambda reads
    // m_generation for its Guard when it is called, not when it is made.
    const quint64 generation = ++m_generation;
    runLatestJob(this, &m_generation, generation, std::move(job),
                 [this, context](std::exception_ptr failure) {
                     if (failure)
                         setError(AuthErrorCopy::message(failure, context, hasChoice()));
                     setBusy(false);
                 });
}

QCoro::Task<> StepUpFlow::sendCode(Guard current) {
    QCoro::Task<CodeSent> requesting = m_host.signInAPI().requestStepUpOtp();
    const CodeSent sent = co_await std::move(requesting);
    current.check();
    setSentTo(sent.email);
    setCode(QString());
}

QCoro::Task<> StepUpFlow::submit(Guard current, SecondFactorMethod method, QString code) {
    QCoro::Task<> verifying = m_host.signInAPI().verifyStepUp(method, std::move(code));
    try {
        co_await std::move(verifying);
    } catch (...) {
        // Checked before the code is cleared: a replaced job throws TaskCancelled here and leaves
        // alone what was typed since. A current one empties the field and passes the failure on.
        current.check();
        setCode(QString());
        throw;
    }
    current.check();
    setConfirmed(true);
}

QCoro::Task<> StepUpFlow::confirmWithPasskey(Guard current) {
    QCoro::Task<PasskeyRequest> beginning = m_host.signInAPI().beginPasskeyAssertion(std::nullopt);
    const PasskeyRequest request = co_await std::move(beginning);
    // Stops here if the flow went or was replaced, so that no ceremony starts for a request nobody
    // waits for.
    current.check();
    QCoro::Task<PasskeyAssertion> asking = m_passkeyAssertion(request);
    PasskeyAssertion assertion = co_await std::move(asking);
    current.check();
    QCoro::Task<> verifying = m_host.signInAPI().verifyStepUpPasskey(std::move(assertion));
    co_await std::move(verifying);
    current.check();
    setConfirmed(true);
}

} // namespace corvane
