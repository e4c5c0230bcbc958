// The second-factor, provider and name steps of the sign-in flow.

#include "SignIn/SignInFlow.h"

#include "SignIn/SignInHost.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Problems/APIProblem.h"

namespace corvane {

void SignInFlow::choose(std::optional<SecondFactorMethod> method) {
    setMethod(method);
    setSecondCode(QString());
    setError(std::nullopt);
}

void SignInFlow::verifySecondFactor() {
    // A code made only of blanks counts as empty. Checking before run means a second press while
    // work is going on leaves that work and the typed code as they are.
    if (!m_challengeToken || !m_method || m_busy || m_secondCode.trimmed().isEmpty())
        return;
    // The token and the method are copied here, so the work keeps the values just checked even if
    // the members change while it waits.
    run([this, token = *m_challengeToken, method = *m_method] {
        return verifySecondFactorWork(token, method);
    });
}

QCoro::Task<> SignInFlow::verifySecondFactorWork(QString challengeToken, SecondFactorMethod method) {
    const Guard current = guard();
    QCoro::Task<User> verifying = m_host.api().verifySecondFactor(
        challengeToken, method, m_secondCode.trimmed(), current.cancellation());
    try {
        co_await std::move(verifying);
    } catch (...) {
        // The check comes before the field is emptied, so an attempt that was cancelled or
        // replaced does not wipe what has been typed since. For the current attempt the code is
        // cleared and the error goes on to run.
        current.check();
        setSecondCode(QString());
        throw;
    }
    current.check();
    QCoro::Task<> finishing = finish();
    co_await std::move(finishing);
}

void SignInFlow::usePasskey() {
    if (!m_challengeToken || m_busy)
        return;
    run([this, token = *m_challengeToken] { return usePasskeyWork(token); });
}

// Three waits follow one another: the service's request, the assertion made for it, and its
// verification under the same challenge token. Each is followed by a check, so a replaced attempt
// goes no further.
QCoro::Task<> SignInFlow::usePasskeyWork(QString challengeToken) {
    const Guard current = guard();
    QCoro::Task<PasskeyRequest> beginning = m_host.api().beginPasskeyAssertion(challengeToken);
    const PasskeyRequest request = co_await std::move(beginning);
    current.check();
    QCoro::Task<PasskeyAssertion> asking = m_passkeyAssertion(request);
    PasskeyAssertion assertion = co_await std::move(asking);
    current.check();
    QCoro::Task<User> verifying =
        m_host.api().verifySecondFactorPasskey(challengeToken, std::move(assertion), current.cancellation());
    co_await std::move(verifying);
    current.check();
    QCoro::Task<> finishing = finish();
    co_await std::move(finishing);
}

void SignInFlow::signIn(Provider provider, ProviderOperation operation) {
    if (m_busy)
        return;
    setWaitingFor(provider);
    // providerWork takes the operation by value, so the coroutine's frame owns a copy for as long
    // as it waits, whatever happens to this lambda.
    run([this, operation = std::move(operation)] { return providerWork(operation); });
}

QCoro::Task<> SignInFlow::providerWork(ProviderOperation operation) {
    const Guard current = guard();
    QCoro::Task<ProviderResult> signingIn = operation(current.cancellation());
    ProviderResult result = co_await std::move(signingIn);
    current.check();
    // A name the provider left out keeps what the field already holds. Both are set before the
    // step is handled, so they are in place if the name step comes next.
    if (result.givenName)
        setFirstName(*result.givenName);
    if (result.familyName)
        setLastName(*result.familyName);
    QCoro::Task<> handling = handle(std::move(result.step));
    co_await std::move(handling);
}

bool SignInFlow::canSubmitName() const {
    return !m_firstName.trimmed().isEmpty() && !m_lastName.trimmed().isEmpty();
}

void SignInFlow::submitName() {
    if (!canSubmitName() || m_busy)
        return;
    // Each part is trimmed before joining: "Ada " and " Byron" are sent as "Ada Byron".
    run([this, name = m_firstName.trimmed() + QLatin1Char(' ') + m_lastName.trimmed()] {
        return submitNameWork(name);
    });
}

// The name is saved before the invite is claimed, so a refused invite leaves the saved name in
// place. Submitting again saves the name once more, skips the refused code and finishes.
QCoro::Task<> SignInFlow::submitNameWork(QString name) {
    const Guard current = guard();
    QCoro::Task<User> saving = m_host.api().updateName(std::move(name));
    User user = co_await std::move(saving);
    current.check();
    m_host.setUser(std::move(user));

    const QString invite = m_inviteCode;
    // A code the service refused for this sign-in is not asked for again: the person has no field
    // to change it in, and would otherwise never get past this step.
    if (!invite.trimmed().isEmpty() && invite.trimmed() != m_refusedInviteCode) {
        QCoro::Task<qint64> claiming = m_host.claimReferral(invite);
        std::optional<qint64> reward;
        std::optional<APIProblem> refusal;
        try {
            reward = co_await std::move(claiming);
        } catch (const APIProblem& problem) {
            // Statuses up to 499 are taken as an answer about the code, and 500 and above as a
            // failure of the service. A 404 marks the code as refused, while a 503 is rethrown and
            // leaves it to be claimed at the next submit.
            if (problem.status > 499)
                throw;
            refusal = problem;
        }
        current.check();
        if (refusal) {
            // Stored trimmed, as the comparison above trims too, so added blanks do not make a
            // refused code look new.
            m_refusedInviteCode = invite.trimmed();
            const bool hasFieldMessage = refusal->errors && refusal->errors->contains(QStringLiteral("code"));
            setError(hasFieldMessage ? refusal->errors->value(QStringLiteral("code")) : refusal->title);
            co_return;
        }
        setInviteReward(*reward);
    }
    setIsNewUser(true);
    QCoro::Task<> finishing = finish();
    co_await std::move(finishing);
}

} // namespace corvane
