#pragma once

// The step-up and two-factor setup flows on the real facade of a signed-in account against a
// local service, with the application model's part played by a small host, and passkeys made
// and used on a security key that signs for real.

#include "FakeSecurityKey.h"
#include "SignInService.h"

#include "Security/AccountSecurityHost.h"
#include "Security/PasskeyCeremonies.h"

namespace corvane::signintest {

inline const QString kMfa = QStringLiteral("/v1/me/mfa");
inline const QString kTotp = QStringLiteral("/v1/me/mfa/totp");
inline const QString kTotpConfirm = QStringLiteral("/v1/me/mfa/totp/confirm");
inline const QString kPasskeys = QStringLiteral("/v1/me/mfa/passkeys");
inline const QString kPasskeyRegistrationOptions = QStringLiteral("/v1/me/mfa/passkeys/options");

// The service's host on the local server: the only relying party it may name.
inline const QString kRelyingParty = QStringLiteral("127.0.0.1");

class RecordingSecurityHost final : public AccountSecurityHost {
public:
    explicit RecordingSecurityHost(const CorvaneVPNAPI& api) : m_api(api) {}

    const SignInAPI& signInAPI() const override { return m_api; }
    const AccountAPI& accountAPI() const override { return m_api; }
    std::optional<User> user() const override { return signedIn; }
    std::optional<MfaOverview> mfa() const override { return overview; }
    // Reads the two-factor overview again, as the application model does; never fails.
    QCoro::Task<> reloadAccount() override;

    std::optional<User> signedIn;
    std::optional<MfaOverview> overview;
    int reloads = 0;

private:
    const CorvaneVPNAPI& m_api;
};

MfaFactor factor(MfaFactor::Kind kind);
User account(bool mfaEnabled);
QJsonObject factorJson(const char* id, const char* kind, const char* label);
// An enrolment answer: the new factor, with recovery codes when some are given.
QJsonObject enrolmentJson(const QJsonObject& factor, const std::optional<QStringList>& codes);
ScriptedResponse dataResponse(int status, const QJsonObject& data);
QJsonObject stepUpGranted();

class SecurityService : public ::testing::Test {
protected:
    SecurityService();

    LocalHTTPServer server;
    std::shared_ptr<SessionStore> session{
        std::make_shared<SessionStore>(std::make_shared<InMemorySecretStore>(), [] { return kNow; })};
    std::shared_ptr<SettlingTransport> transport{
        std::make_shared<SettlingTransport>(CorvaneVPNAPI::makeURLSession())};
    QUrl serviceURL{server.baseUrl().toString() + QStringLiteral("/v1")};
    CorvaneVPNAPI api{serviceURL, session, QStringLiteral("Test computer"), transport};
    RecordingSecurityHost host{api};
    std::shared_ptr<FakeSecurityKey> key{std::make_shared<FakeSecurityKey>()};

    // What the views hand the flows: a fresh prompt on the key for every request.
    PasskeyAssertionFunction assertionFunction() const;
    PasskeyRegistrationFunction registrationFunction() const;

    // Passkey options naming the relying party and offering the credentials.
    void answerPasskeyOptions(const QByteArray& challenge, const QList<QByteArray>& credentials,
                              const QString& relyingParty = kRelyingParty);
    void answerRegistrationOptions(const QByteArray& challenge, const QByteArray& userID);
    QJsonObject lastBody(const QByteArray& method, const QString& path) const;
    // Waits until the service has received a request of that method and path.
    void awaitRequest(const QByteArray& method, const QString& path, int count = 1);
    // Waits until a call of that operation has taken in its answer.
    void awaitSettled(const QString& operationID);
};

QByteArray fromBase64URL(const QJsonValue& value);

} // namespace corvane::signintest
