#pragma once

#include "SignIn/AuthErrorCopy.h"
#include "SignIn/SignInFlowStep.h"

#include "Models/SignIn/Passkey.h"
#include "Models/SignIn/SecondFactor.h"
#include "Models/SignIn/SignInStep.h"

#include "HTTP/CancellationToken.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace corvane {

class Clock;
class SignInHost;

// The step machine behind the sign-in window: e-mailed code, second factor, Apple or Google, and
// the name of a new account. The view binds its fields to the texts here, shows the step, the
// error and the busy state, and calls the operations, which all return at once; those that talk
// to the service start the one work job. The flow never holds tokens: the facade keeps the
// session whenever a sign-in call succeeds. Lives on the main thread.
//
// Work that a restart, a cancel or newer work replaced is dropped whole: its late answer changes
// nothing here, and its cancellation token tells the facade to keep no session from it, so an
// abandoned address can never finish signing in, now or at the next start.
class SignInFlow : public QObject {
    Q_OBJECT
public:
    using Step = SignInFlowStep;
    enum class SecondFactorStart { preferred, list };
    enum class Provider { apple, google };

    // What an Apple or Google sign-in gave.
    struct ProviderResult {
        SignInStep step;
        std::optional<QString> givenName;
        std::optional<QString> familyName;

        bool operator==(const ProviderResult&) const = default;
    };

    // Shows the passkey prompt for a request; throws when the person dismisses it or it fails.
    using PasskeyAssertionFunction = std::function<QCoro::Task<PasskeyAssertion>(PasskeyRequest)>;
    // Runs an Apple or Google sign-in; the token is cancelled once the flow drops the work, and goes
    // with the call that completes the sign-in.
    using ProviderOperation =
        std::function<QCoro::Task<ProviderResult>(platform::http::CancellationToken cancellation)>;
    using Operation = std::function<QCoro::Task<>()>;

    SignInFlow(SignInHost& host, SecondFactorStart secondFactorStart,
               PasskeyAssertionFunction passkeyAssertion, Clock& clock, QObject* parent = nullptr);
    SignInFlow(SignInHost& host, SecondFactorStart secondFactorStart,
               PasskeyAssertionFunction passkeyAssertion, QObject* parent = nullptr);
    ~SignInFlow() override;

    const QString& email() const { return m_email; }
    void setEmail(QString value);
    const QString& code() const { return m_code; }
    void setCode(QString value);
    const QString& secondCode() const { return m_secondCode; }
    void setSecondCode(QString value);
    const QString& firstName() const { return m_firstName; }
    void setFirstName(QString value);
    const QString& lastName() const { return m_lastName; }
    void setLastName(QString value);
    const QString& inviteCode() const { return m_inviteCode; }
    void setInviteCode(QString value);

    // Bytes of data that a claimed invite code granted.
    std::optional<qint64> inviteReward() const { return m_inviteReward; }
    const std::optional<QString>& error() const { return m_error; }
    Step step() const { return m_step; }
    std::optional<SecondFactorMethod> method() const { return m_method; }
    // Never holds emailOtp.
    const QList<SecondFactorMethod>& methods() const { return m_methods; }
    // From when a new e-mail code may be asked for.
    const std::optional<QDateTime>& resendAt() const { return m_resendAt; }
    bool busy() const { return m_busy; }
    std::optional<Provider> waitingFor() const { return m_waitingFor; }
    bool isNewUser() const { return m_isNewUser; }
    SecondFactorStart secondFactorStart() const { return m_secondFactorStart; }

    // E-mail and code steps.
    bool canSendCode() const;
    void sendCode();
    void submitCode();

    // Starts the one work job: busy until it ends, its failure worded for the step and method of
    // now. Callers check busy first.
    void run(Operation operation);
    // Moves on from a sign-in answer: second factor, name step, or done.
    QCoro::Task<> handle(SignInStep step);
    // Done: starts the signed-in session and waits for it.
    QCoro::Task<> finish();
    // Back to the e-mail step with the address kept; running work is dropped.
    void restart();
    // Drops the running work and stays on the step: busy ends, and nothing the work brings back
    // later is taken.
    void cancel();
    void goBack();
    // Design-time previews only.
    void configureForPreview(Step step, QString email, const QList<SecondFactorMethod>& methods,
                             std::optional<SecondFactorMethod> method, std::chrono::seconds resendIn);

    // Second-factor step.
    bool hasOtherMethods() const { return m_methods.size() > 1; }
    void choose(std::optional<SecondFactorMethod> method);
    void verifySecondFactor();
    void usePasskey();

    // Apple or Google, from the e-mail step.
    void signIn(Provider provider, ProviderOperation operation);

    // Name step of a new account.
    bool canSubmitName() const;
    void submitName();

    // The method the second-factor step opens with: none means the list of methods.
    static std::optional<SecondFactorMethod> openingMethod(const QList<SecondFactorMethod>& offered,
                                                           SecondFactorStart start);

Q_SIGNALS:
    void emailChanged();
    void codeChanged();
    void secondCodeChanged();
    void firstNameChanged();
    void lastNameChanged();
    void inviteCodeChanged();
    void inviteRewardChanged();
    void errorChanged();
    void stepChanged();
    void methodChanged();
    void methodsChanged();
    void resendAtChanged();
    void busyChanged();
    void waitingForChanged();
    void isNewUserChanged();

private:
    // Lets a job see, after each wait, whether it still belongs to this flow; throws TaskCancelled
    // when the flow is gone or newer work replaced it.
    class Guard {
    public:
        Guard(SignInFlow* flow, quint64 generation, platform::http::CancellationToken cancellation)
            : m_flow(flow), m_generation(generation), m_cancellation(std::move(cancellation)) {}
        void check() const;
        // Cancelled once the job is dropped; handed to the facade's sign-in calls.
        const platform::http::CancellationToken& cancellation() const { return m_cancellation; }

    private:
        QPointer<SignInFlow> m_flow;
        quint64 m_generation;
        platform::http::CancellationToken m_cancellation;
    };
    Guard guard() { return Guard(this, m_generation, m_cancellation); }
    // Makes the running job stale and cancels its token.
    void dropRunningWork();

    void showFailure(std::exception_ptr failure, const AuthErrorCopy::Context& context);

    QCoro::Task<> sendCodeWork();
    QCoro::Task<> submitCodeWork();
    QCoro::Task<> verifySecondFactorWork(QString challengeToken, SecondFactorMethod method);
    QCoro::Task<> usePasskeyWork(QString challengeToken);
    QCoro::Task<> providerWork(ProviderOperation operation);
    QCoro::Task<> submitNameWork(QString name);

    void setInviteReward(std::optional<qint64> value);
    void setError(std::optional<QString> value);
    void setStep(Step value);
    void setMethod(std::optional<SecondFactorMethod> value);
    void setMethods(QList<SecondFactorMethod> value);
    void setResendAt(std::optional<QDateTime> value);
    void setBusy(bool value);
    void setWaitingFor(std::optional<Provider> value);
    void setIsNewUser(bool value);
    template <typename T> void assign(T& field, T value, void (SignInFlow::*changed)());

    SignInHost& m_host;
    Clock& m_clock;
    SecondFactorStart m_secondFactorStart;
    PasskeyAssertionFunction m_passkeyAssertion;

    QString m_email;
    QString m_code;
    QString m_secondCode;
    QString m_firstName;
    QString m_lastName;
    QString m_inviteCode;
    std::optional<qint64> m_inviteReward;
    std::optional<QString> m_error;
    Step m_step = Step::email;
    std::optional<SecondFactorMethod> m_method;
    QList<SecondFactorMethod> m_methods;
    std::optional<QDateTime> m_resendAt;
    bool m_busy = false;
    std::optional<Provider> m_waitingFor;
    bool m_isNewUser = false;
    std::optional<QString> m_challengeToken;

    // Bumped by every new job, restart() and cancel(); a job whose number is no longer current is
    // dropped, and the token of the current job is cancelled with it.
    quint64 m_generation = 0;
    platform::http::CancellationToken m_cancellation;
    // An invite code the service refused for this sign-in: the next name submit goes on without it.
    std::optional<QString> m_refusedInviteCode;
};

} // namespace corvane
