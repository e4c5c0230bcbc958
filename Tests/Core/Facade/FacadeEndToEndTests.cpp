// The facade with its real parts: the Qt Network transport against a local HTTP server, and the
// secret store over the Secret Service or in memory.

#include "FacadeAccount.h"
#include "FacadeTestOperations.h"
#include "FacadeTestSupport.h"

#include "Defaults/Defaults.h"
#include "Facade/ServerScope.h"
#include "Facade/Session/SessionStore.h"
#include "Keychain/KeychainItems.h"
#include "Problems/APIProblem.h"
#include "Secrets/KeychainStore.h"

#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUuid>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;
using corvane::test::LocalHTTPServer;
using corvane::test::ScriptedResponse;

namespace {

// The Secret Service, refusing every delete.
class UndeletableKeychainItems final : public platform::KeychainItems {
public:
    // The true item store of the system. The calls are forwarded to it, so what the tests write
    // can be read back, and a refused delete leaves the item where it was.
    std::shared_ptr<platform::KeychainItems> real = platform::KeychainItems::system();
    // Public and changeable while a store holds the same object, so one test can play several
    // starts with deletes refused and then a start with deletes working.
    bool refuseDeletes = true;

    qint32 copyMatching(const platform::KeychainQuery& query, QByteArray* data) override {
        return real->copyMatching(query, data);
    }
    qint32 update(const platform::KeychainQuery& query, const QByteArray& data) override {
        return real->update(query, data);
    }
    qint32 add(const platform::KeychainQuery& query, const QByteArray& data) override {
        return real->add(query, data);
    }
    qint32 remove(const platform::KeychainQuery& query) override {
        // The refusal is a returned status, as the real calls report theirs, and the query never
        // reaches the real items, so the secret stays readable afterwards.
        return refuseDeletes ? platform::KeychainStatus::interactionNotAllowed : real->remove(query);
    }
};

class FacadeEndToEnd : public ::testing::TestWithParam<StoreKind> {
protected:
    // A new UUID for each test keeps its keychain items apart from those of other tests and
    // earlier runs. Account appends the server scope's suffix to this name.
    QString baseService =
        QStringLiteral("com.hollin.corvanevpn.test-") + QUuid::createUuid().toString(QUuid::Id128);
};

} // namespace

TEST_P(FacadeEndToEnd, AnUnauthorizedCallIsCuredByOneRefreshAndResentWithTheSameKey) {
    Account a(GetParam(), baseService);
    // With an hour left the token counts as valid, so the call goes out with access-1 and it is
    // the 401 that brings the refresh about, not the expiry.
    a.signIn(QStringLiteral("refresh-1"), 3600);
    a.answerRefresh(QStringLiteral("access-2"), QStringLiteral("refresh-2"));
    a.server.sequence(
        "POST", QStringLiteral("/v1/devices"),
        {ScriptedResponse::problem(401, "unauthorized"),
         ScriptedResponse::json(201, deviceDocument(QStringLiteral("d-1"), QStringLiteral("Mac")))});

    const Device device = await(registerDevice(*a.api, QStringLiteral("Mac")));

    EXPECT_EQ(device.id, QStringLiteral("d-1"));
    const auto sends = a.server.requests("POST", QStringLiteral("/v1/devices"));
    // An ASSERT, not an EXPECT, because the lines below index both sends and would read past the
    // end of a shorter list.
    ASSERT_EQ(sends.size(), 2);
    EXPECT_EQ(sends[0].header("Authorization"), "Bearer access-1");
    EXPECT_EQ(sends[1].header("Authorization"), "Bearer access-2");
    EXPECT_FALSE(sends[0].header("Idempotency-Key").isEmpty());
    // The resend must carry the key of the first send, so that the service can tell a repeated
    // registration from a second device.
    EXPECT_EQ(sends[0].header("Idempotency-Key"), sends[1].header("Idempotency-Key"));
    EXPECT_TRUE(sends[0].header("User-Agent").startsWith("CorvaneVPN/"));

    const auto refreshes = a.refreshRequests();
    ASSERT_EQ(refreshes.size(), 1);
    // Comparing the whole object also proves that nothing but the refresh token is in the body.
    EXPECT_EQ(refreshes[0].json().object(), QJsonObject({{"refreshToken", "refresh-1"}}));
    EXPECT_TRUE(refreshes[0].header("Authorization").isEmpty());
    EXPECT_TRUE(refreshes[0].header("Idempotency-Key").isEmpty());
    // The answer brought a new refresh token, and it must have replaced refresh-1 in the store;
    // the next refresh would otherwise send the old one.
    EXPECT_EQ(a.secrets->readString(Secret::refreshToken), QStringLiteral("refresh-2"));
}

TEST_P(FacadeEndToEnd, FiftyCallsWithAnExpiredTokenCauseOneRefresh) {
    Account a(GetParam(), baseService);
    // Thirty seconds are left by the fixed clock, yet the session treats the token as due: no
    // request below carries access-1.
    a.signIn(QStringLiteral("refresh-1"), 30);
    // The answer leaves the refresh token out, which must mean that the old one stays in use; the
    // last line of the test checks that refresh-1 is still stored.
    a.answerRefresh(QStringLiteral("access-2"), std::nullopt);
    a.server.on("GET", QStringLiteral("/v1/me"),
                ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", userJson()}})));

    // A QCoro task starts running when it is created, so all fifty calls are under way before the
    // first is awaited. Awaiting each one inside the first loop would run them one after another
    // and prove nothing about sharing a refresh.
    std::vector<QCoro::Task<QString>> calls;
    for (int i = 0; i < 50; ++i)
        calls.push_back(myEmail(*a.api));
    for (auto& call : calls)
        EXPECT_EQ(await(std::move(call)), QStringLiteral("ada@example.com"));

    EXPECT_EQ(a.refreshRequests().size(), 1);
    const auto sends = a.server.requests("GET", QStringLiteral("/v1/me"));
    ASSERT_EQ(sends.size(), 50);
    for (const auto& send : sends)
        EXPECT_EQ(send.header("Authorization"), "Bearer access-2");
    EXPECT_EQ(a.secrets->readString(Secret::refreshToken), QStringLiteral("refresh-1"));
}

TEST_P(FacadeEndToEnd, ARejectedRefreshSignsOutEveryWaitingCall) {
    Account a(GetParam(), baseService);
    // With no time left, a call has to refresh before it can send anything. That is why the server
    // needs no answer for the calls themselves.
    a.signIn(QStringLiteral("refresh-1"), 0);
    a.server.on("POST", QStringLiteral("/v1/auth/refresh"), ScriptedResponse::problem(401, "unauthorized"));

    // Both tasks are created before either is awaited, so they wait for the same refresh and its
    // one 401 has to fail both.
    QCoro::Task<QString> first = myEmail(*a.api);
    QCoro::Task<QList<Device>> second = listDevices(*a.api);

    EXPECT_EQ(errorOf<SessionError>(std::move(first)), SessionError::signedOut());
    EXPECT_EQ(errorOf<SessionError>(std::move(second)), SessionError::signedOut());
    EXPECT_EQ(a.refreshRequests().size(), 1);
    EXPECT_FALSE(a.secrets->read(Secret::refreshToken));
    EXPECT_FALSE(a.session->isSignedIn());
    // A call made after the sign-out fails in the same way, and the next line shows that neither
    // it nor the first call reached the service.
    EXPECT_EQ(errorOf<SessionError>(myEmail(*a.api)), SessionError::signedOut());
    EXPECT_TRUE(a.server.requests("GET", QStringLiteral("/v1/me")).isEmpty());
}

TEST_P(FacadeEndToEnd, AProblemDocumentReachesTheCallerAsAnAPIProblem) {
    Account a(GetParam(), baseService);
    a.signIn(QStringLiteral("refresh-1"), 3600);
    // The body is written out here so that it can disagree with the response: it says status 400,
    // the HTTP status is 409. The problem expected below has 409, so the HTTP status wins.
    a.server.on("GET", QStringLiteral("/v1/devices"),
                ScriptedResponse{409,
                                 {{"Content-Type", "application/problem+json"}},
                                 R"({"type":"device_limit","title":"Too many devices","status":400})",
                                 {}});

    const APIProblem problem = errorOf<APIProblem>(listDevices(*a.api));

    EXPECT_EQ(problem, APIProblem(QStringLiteral("device_limit"), QStringLiteral("Too many devices"), 409));
}

TEST_P(FacadeEndToEnd, ASignOutDuringARefreshIsNeverUndone) {
    Account a(GetParam(), baseService);
    a.signIn(QStringLiteral("refresh-1"), 0);
    a.answerRefresh(QStringLiteral("access-2"), QStringLiteral("refresh-2"));
    a.server.on("GET", QStringLiteral("/v1/me"),
                ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", userJson()}})));

    // The order matters: the call starts first and is held up by the refresh, then the sign-out
    // runs to its end, and only after that is the call's result taken.
    QCoro::Task<QString> call = myEmail(*a.api);
    corvane::test::await(a.session->signOut());

    EXPECT_EQ(errorOf<SessionError>(std::move(call)), SessionError::signedOut());
    EXPECT_EQ(a.refreshRequests().size(), 1); // the refresh went out and came back
    // The refresh was answered with access-2 and refresh-2. Neither may be kept, or the late
    // answer would sign the user in again.
    EXPECT_FALSE(a.secrets->read(Secret::refreshToken));
    EXPECT_FALSE(a.session->accessToken());
    EXPECT_TRUE(a.server.requests("GET", QStringLiteral("/v1/me")).isEmpty());
}

TEST_P(FacadeEndToEnd, TheServerScopeKeepsTwoServersSessionsApart) {
    // Both accounts get the same base service, so in the keychain only the scope's suffix
    // separates them. In memory each account has a store of its own anyway, which makes the
    // keychain run the one that tests the suffix.
    Account first(GetParam(), baseService);
    Account second(GetParam(), baseService);
    // Checked first because equal scopes would make both accounts share their keychain items and
    // the rest of the test meaningless.
    ASSERT_NE(ServerScope(first.baseURL), ServerScope(second.baseURL));
    first.signIn(QStringLiteral("refresh-first"), 0);
    second.signIn(QStringLiteral("refresh-second"), 0);
    first.answerRefresh(QStringLiteral("access-first"), std::nullopt);
    second.answerRefresh(QStringLiteral("access-second"), std::nullopt);
    for (Account* account : {&first, &second})
        account->server.on("GET", QStringLiteral("/v1/me"),
                           ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", userJson()}})));

    await(myEmail(*first.api));
    corvane::test::await(second.session->signOut());

    EXPECT_EQ(first.refreshRequests()[0].json().object().value(QStringLiteral("refreshToken")),
              "refresh-first");
    EXPECT_TRUE(first.session->isSignedIn());
    EXPECT_FALSE(second.session->isSignedIn());
    EXPECT_EQ(first.secrets->readString(Secret::refreshToken), QStringLiteral("refresh-first"));
    EXPECT_EQ(errorOf<SessionError>(myEmail(*second.api)), SessionError::signedOut());
    // The second server was ready to answer a refresh, so an empty list means that the signed-out
    // session did not try one.
    EXPECT_TRUE(second.refreshRequests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Stores, FacadeEndToEnd, ::testing::Values(StoreKind::keychain, StoreKind::memory),
                         [](const ::testing::TestParamInfo<StoreKind>& info) {
                             // GoogleTest appends this to the test's name, where only letters,
                             // digits and underscores are allowed.
                             return info.param == StoreKind::keychain ? "SecretService" : "InMemory";
                         });

TEST(FacadeEndToEndKeychain, ASignOutWhoseDeleteFailedIsNotUndoneByTheNextStart) {
    QTemporaryDir dir;
    // The defaults live in a temporary file and outlast each session below, as they would outlast
    // a run of the program. The directory is declared first, so it is removed after the defaults
    // are destroyed.
    platform::Defaults defaults(QStringLiteral("facade-test"), dir.filePath(QStringLiteral("suite.plist")));
    const QString service =
        QStringLiteral("com.hollin.corvanevpn.test-") + QUuid::createUuid().toString(QUuid::Id128);
    auto items = std::make_shared<UndeletableKeychainItems>();
    LocalHTTPServer server;
    const QUrl baseURL(server.baseUrl().toString() + QStringLiteral("/v1"));
    const QString scoped = service + ServerScope(baseURL).suffix;
    const SignOutMarker marker(&defaults, SignOutMarker::key(ServerScope(baseURL).suffix));
    auto secrets = std::make_shared<KeychainStore>(scoped, std::nullopt, std::nullopt, false, items);
    // A refresh would succeed here. If a start used the token left in the keychain, it would
    // therefore show as a request and not pass for a sign-out.
    server.on("POST", QStringLiteral("/v1/auth/refresh"),
              ScriptedResponse::json(200, sessionDocument(QStringLiteral("a"), std::nullopt, kNow)));
    {
        auto session = std::make_shared<SessionStore>(
            secrets, [] { return kNow; }, marker);
        CorvaneVPNAPI api(baseURL, session);
        api.installRefresher();
        // The access token expires at the clock's own time, so any later call would depend on the
        // refresh token.
        corvane::test::await(session->store({QStringLiteral("access-1"), kNow}, QStringLiteral("refresh-1")));
        corvane::test::await(session->signOut());
        EXPECT_EQ(secrets->readString(Secret::refreshToken),
                  QStringLiteral("refresh-1")); // the delete failed
    }
    {
        // The next start, the keychain still refusing: no session, and nothing reaches the service.
        auto session = std::make_shared<SessionStore>(
            secrets, [] { return kNow; }, marker);
        CorvaneVPNAPI api(baseURL, session);
        api.installRefresher();
        // The store still holds refresh-1, so the token alone must not count as a session; the
        // marker that both starts share has to overrule it.
        EXPECT_FALSE(session->isSignedIn());
        EXPECT_EQ(errorOf<SessionError>(myEmail(api)), SessionError::signedOut());
        EXPECT_TRUE(server.requests().isEmpty());
    }
    items->refuseDeletes = false;
    {
        // Once deletes work, the next start removes the token for good.
        auto session = std::make_shared<SessionStore>(
            secrets, [] { return kNow; }, marker);
        // Loading is what retries the delete. There is no Account in this test to remove the
        // secret at the end, so this step also clears the item from the keychain.
        corvane::test::await(session->load());
        EXPECT_FALSE(secrets->read(Secret::refreshToken));
        EXPECT_FALSE(session->isSignedIn());
    }
}
