#pragma once

#include "Security/PasskeyCeremonies.h"

#include "Models/SignIn/SecondFactor.h"

#include "QRCode/QRCode.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace corvane {

class AccountSecurityHost;

// The service work of the two-factor setup sheet: enrolling an authenticator app (start, then
// confirm with a first code) and adding a passkey. After each enrolment the account is reloaded
// so that the security page shows the new factor; the recovery codes issued with it are handed
// back. The sheet keeps the steps; the flow keeps the code, the error and the busy flag. Every
// operation ends a failure as a sentence in `error` and gives none. Main thread.
class TwoFactorSetupFlow : public QObject {
    Q_OBJECT
public:
    TwoFactorSetupFlow(AccountSecurityHost& host, PasskeyRegistrationFunction registerPasskey,
                       QObject* parent = nullptr);

    const QString& code() const { return m_code; }
    void setCode(QString value);
    const std::optional<QString>& error() const { return m_error; }
    bool busy() const { return m_busy; }

    // The enrolment whose secret and QR code the sheet shows; none on failure.
    QCoro::Task<std::optional<TotpEnrolment>> startTotp();
    // Confirms the enrolment with a code of exactly six characters: the recovery codes issued
    // (possibly none), or none on failure or when there was nothing to send.
    QCoro::Task<std::optional<QStringList>> confirmTotp(TotpEnrolment enrolment);
    // Creates a passkey and registers it under the name: the recovery codes, as above.
    QCoro::Task<std::optional<QStringList>> addPasskey(QString name);

    // The QR code of the enrolment's address, for the authenticator app to scan.
    static std::optional<platform::QRCode> qrCode(const TotpEnrolment& enrolment);

Q_SIGNALS:
    void codeChanged();
    void errorChanged();
    void busyChanged();

private:
    void begin();
    void fail(std::exception_ptr failure);

    QCoro::Task<TotpEnrolment> startTotpWork();
    QCoro::Task<QStringList> confirmTotpWork(TotpEnrolment enrolment, QString code);
    QCoro::Task<QStringList> addPasskeyWork(QString name);

    void setError(std::optional<QString> value);
    void setBusy(bool value);

    AccountSecurityHost& m_host;
    PasskeyRegistrationFunction m_registerPasskey;

    QString m_code;
    std::optional<QString> m_error;
    bool m_busy = false;
};

} // namespace corvane
