#pragma once

// A sign-in flow on the real facade against a local service, with the application model's part
// played by a small host that records what the flow asked of it.

#include "SettlingTransport.h"

#include "SignIn/SignInFlow.h"
#include "SignIn/SignInHost.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "HTTP/NetworkTransport.h"
#include "Secrets/InMemorySecretStore.h"
#include "Support/ManualClock.h"

#include "LocalHTTPServer.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace corvane::signintest {

using test::LocalHTTPServer;
using test::waitUntil;

using test::ScriptedResponse;
using Step = SignInFlow::Step;

inline const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

inline const QString kOtp = QStringLiteral("/v1/auth/otp");
inline const QString kVerify = QStringLiteral("/v1/auth/verify");
inline const QString kMfaVerify = QStringLiteral("/v1/auth/mfa/verify");
inline const QString kPasskeyOptions = QStringLiteral("/v1/auth/mfa/passkey-options");
inline const QString kGoogleCallback = QStringLiteral("/v1/auth/oauth/google/callback");
inline const QString kAppleCallback = QStringLiteral("/v1/auth/oauth/apple/callback");
inline const QString kMe = QStringLiteral("/v1/me");
inline const QString kClaim = QStringLiteral("/v1/me/referral/claim");

QJsonObject userJson(const QString& email, const QString& name);
// An authenticated sign-in answer for the address, whose session carries that access token.
QJsonObject signedInJson(const QString& email, const QString& accessToken, bool isNewUser);
QJsonObject challengeJson(const QString& challengeToken, const QStringList& methods);
ScriptedResponse dataResponse(const QJsonObject& data);
// A problem document with an optional map of field messages.
ScriptedResponse problemResponse(int status, const QString& type, const QString& title,
                                 const QJsonObject& errors = {});

// The application model as the flow sees it.
class RecordingHost final : public SignInHost {
public:
    explicit RecordingHost(const CorvaneVPNAPI& api) : m_api(api) {}

    const CorvaneVPNAPI& api() const override { return m_api; }
    void setUser(User user) override { users.append(std::move(user)); }
    QCoro::Task<qint64> claimReferral(QString code) override;
    QCoro::Task<> startSession() override;

    QList<User> users;
    QStringList claimedCodes;
    int sessionsStarted = 0;

private:
    const CorvaneVPNAPI& m_api;
};

// The passkey prompt: answers every request with one assertion, or fails as the test says.
struct PasskeyDouble {
    struct State {
        QList<PasskeyRequest> requests;
        std::exception_ptr failure;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    static PasskeyAssertion assertion();
    SignInFlow::PasskeyAssertionFunction function() const;
};

class SignInService : public ::testing::Test {
protected:
    LocalHTTPServer server;
    std::shared_ptr<SessionStore> session{
        std::make_shared<SessionStore>(std::make_shared<InMemorySecretStore>(), [] { return kNow; })};
    std::shared_ptr<SettlingTransport> transport{
        std::make_shared<SettlingTransport>(CorvaneVPNAPI::makeURLSession())};
    CorvaneVPNAPI api{QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), session,
                      QStringLiteral("Test computer"), transport};
    RecordingHost host{api};
    ManualClock clock{kNow};
    PasskeyDouble passkeys;
    SignInFlow flow{host, SignInFlow::SecondFactorStart::list, passkeys.function(), clock};

    void answer(const QString& path, const QJsonObject& data) { server.on("POST", path, dataResponse(data)); }
    // Waits until the running work has ended; fails the test when it doesn't within seconds.
    void settle();
    // Waits until the service has received a request of that method and path.
    void awaitRequest(const QByteArray& method, const QString& path);
    // Waits until a call of that operation has taken in its answer.
    void awaitSettled(const QString& operationID);
    QJsonObject lastBody(const QByteArray& method, const QString& path) const;

    // From the e-mail step to the code step for the address.
    void reachCodeStep(const QString& email = QStringLiteral("ada@example.com"));
    // From the code step to the second-factor step offering those methods.
    void reachTwoFactorStep(const QStringList& methods);
    // A new account at the name step.
    void reachNameStep();
};

} // namespace corvane::signintest
