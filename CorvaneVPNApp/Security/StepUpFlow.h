#pragma once

#include "Security/PasskeyCeremonies.h"
#include "SignIn/AuthErrorCopy.h"

#include "Models/SignIn/SecondFactor.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class AccountSecurityHost;

// The re-verification before a sensitive action that the service refused with "step_up_required":
// a passkey, an authenticator-app code or a recovery code, or for accounts without two-factor
// sign-in a code sent by e-mail. The sheet binds to the fields here and calls the operations,
// which return at once; `confirmed` turning true lets the page carry on. Main thread.
//
// Each job is numbered: a job that newer work replaced, or whose flow is gone, changes nothing
// when it ends, so neither its result nor its end (clearing `busy`) lands on the newer job.
class StepUpFlow : public QObject {
    Q_OBJECT
public:
    StepUpFlow(AccountSecurityHost& host, PasskeyAssertionFunction passkeyAssertion,
               QObject* parent = nullptr);
    ~StepUpFlow() override;

    const QString& code() const { return m_code; }
    void setCode(QString value);
    const std::optional<QString>& error() const { return m_error; }
    std::optional<SecondFactorMethod> method() const { return m_method; }
    // The address the service says it sent the code to.
    const std::optional<QString>& sentTo() const { return m_sentTo; }
    bool busy() const { return m_busy; }
    // Never goes back to false.
    bool confirmed() const { return m_confirmed; }

    // The methods the account offers now: passkey, authenticator app, recovery code in that
    // order with two-factor sign-in on, else the e-mailed code alone.
    QList<SecondFactorMethod> methods() const;
    bool hasChoice() const { return methods().size() > 1; }

    // Picks the first method when the sheet appears; with only the e-mailed code, sends it.
    void start();
    // None goes back to the choice of method.
    void choose(std::optional<SecondFactorMethod> method);
    void resend();
    void verify();
    void usePasskey();

Q_SIGNALS:
    void codeChanged();
    void errorChanged();
    void methodChanged();
    void sentToChanged();
    void busyChanged();
    void confirmedChanged();

private:
    using Job = std::function<QCoro::Task<>()>;

    // Lets a job see, after each wait, whether it still belongs to this flow; throws TaskCancelled
    // when the flow is gone or newer work replaced it.
    class Guard {
    public:
        Guard(StepUpFlow* flow, quint64 generation) : m_flow(flow), m_generation(generation) {}
        void check() const;

    private:
        QPointer<StepUpFlow> m_flow;
        quint64 m_generation;
    };

    void run(Job job);

    QCoro::Task<> sendCode(Guard current);
    QCoro::Task<> submit(Guard current, SecondFactorMethod method, QString code);
    QCoro::Task<> confirmWithPasskey(Guard current);

    void setError(std::optional<QString> value);
    void setMethod(std::optional<SecondFactorMethod> value);
    void setSentTo(std::optional<QString> value);
    void setBusy(bool value);
    void setConfirmed(bool value);
    template <typename T> void assign(T& field, T value, void (StepUpFlow::*changed)());

    AccountSecurityHost& m_host;
    PasskeyAssertionFunction m_passkeyAssertion;

    QString m_code;
    std::optional<QString> m_error;
    std::optional<SecondFactorMethod> m_method;
    std::optional<QString> m_sentTo;
    bool m_busy = false;
    bool m_confirmed = false;

    // Bumped by every new job; a job whose number is no longer current is dropped.
    quint64 m_generation = 0;
};

} // namespace corvane
