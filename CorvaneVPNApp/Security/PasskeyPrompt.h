#pragma once

#include "Models/SignIn/Passkey.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace corvane {

namespace platform::passkeys {
class SecurityKey;
}

// Turns the service's passkey options into a ceremony on a security key and its answer back into
// plain records. Passkeys kept by the operating system have no counterpart on this platform:
// the security key stands for them, for signing in and for creating a passkey alike.
//
// Every failure is thrown as AuthorizationError: a dismissed or stopped ceremony as `canceled`,
// no key attached as `notHandled`, an answer missing its parts as `invalidResponse`, anything
// else as `failed`. Serves one request at a time: a new request ends a waiting one with
// `canceled`, and so does the prompt's destruction, so no caller waits forever. Main thread.
class PasskeyPrompt : public QObject {
    Q_OBJECT
public:
    // `serviceURL` is the API's address: only its domain may ask for a ceremony.
    PasskeyPrompt(std::shared_ptr<platform::passkeys::SecurityKey> key, QUrl serviceURL,
                  QObject* parent = nullptr);
    ~PasskeyPrompt() override;

    QCoro::Task<PasskeyAssertion> assertion(PasskeyRequest request);
    QCoro::Task<PasskeyRegistration> registerPasskey(PasskeyRegistrationRequest request);

private:
    // Starts a request, ending the one that waits; gives its number.
    quint64 begin();
    // Throws `canceled` when the prompt went or a newer request replaced this one.
    static void checkCurrent(const QPointer<PasskeyPrompt>& self, quint64 generation);
    void checkRelyingParty(const QString& relyingPartyID) const;
    [[noreturn]] static void fail(std::exception_ptr keyFailure, const QPointer<PasskeyPrompt>& self,
                                  quint64 generation);

    std::shared_ptr<platform::passkeys::SecurityKey> m_key;
    QUrl m_serviceURL;
    quint64 m_generation = 0;
    bool m_waiting = false;
};

} // namespace corvane
