// The live composition: the secrets, the service, the tunnel and the preferences are named after
// the bundle's base address, so that two servers never share a session or settings.

#include "Views/Common/LiveModel.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Tunnel/ProviderManagerDriver.h"

#include "Bundle/Bundle.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/KeychainStore.h"
#include "Secrets/RememberingSecretStore.h"

#include "../../Core/Facade/FacadeTestOperations.h"
#include "AwaitTask.h"
#include "LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

namespace corvane {
namespace {

using platform::Bundle;

// Follows one base address into the names made from it: first as a plain mapping from address and
// prefix to keychain settings, then in whole models composed by makeLiveModel. Those models are
// opened up by casts to reach the concrete keychain store and tunnel driver behind their
// interfaces. The fixture makes each test's bundle the process's main one as well as handing it
// over, and puts the real one back afterwards. The last test sends a renewal through the composed
// parts to a local server.
struct KeychainCase {
    const char* base;
    const char* prefix;
    KeychainSettings expected;
};

TEST(KeychainSettings, ServiceIsScopedToTheServerAndBothGroupsAlwaysExist) {
    const QList<KeychainCase> cases = {
        {"https://api.corvanevpn.com/v1",
         "",
         {"com.hollin.corvanevpn", "com.hollin.corvanevpn", "com.hollin.corvanevpn.shared", true}},
        {"http://127.0.0.1:8787/v1",
         "",
         {"com.hollin.corvanevpn.127.0.0.1:8787", "com.hollin.corvanevpn", "com.hollin.corvanevpn.shared",
          true}},
        {"https://Staging.Example.ORG:8443/v1",
         "TEAM.",
         {"com.hollin.corvanevpn.staging.example.org:8443", "TEAM.com.hollin.corvanevpn",
          "TEAM.com.hollin.corvanevpn.shared", true}},
        {"https://staging.example.org/v1",
         "",
         {"com.hollin.corvanevpn.staging.example.org", "com.hollin.corvanevpn",
          "com.hollin.corvanevpn.shared", true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keychainSettings(QUrl(QString::fromLatin1(c.base)), QString::fromLatin1(c.prefix)),
                  c.expected)
            << c.base;
}

// The main bundle is the process's; each test puts its own in place and the real one back.
class LiveModelTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a test that stops early doesn't leave its bundle to the
    // next one.
    void TearDown() override {
        Bundle::setMain(Bundle::fromDirectory(QCoreApplication::applicationDirPath()));
    }

    // Adds the tests' own app group to whatever a test passes, which keeps its group apart from
    // the one an installed program uses. The object comes by value, so the caller's stays as it
    // was.
    static Bundle bundle(QJsonObject info) {
        info.insert(QStringLiteral("CorvaneVPNAppGroup"),
                    QStringLiteral("group.com.hollin.corvanevpn.tests"));
        Bundle made(info, QString());
        // Set before the bundle is returned, so the main bundle already matches when makeLiveModel
        // is called with the result.
        Bundle::setMain(made);
        return made;
    }
};

TEST_F(LiveModelTest, EveryServiceIsNamedAfterTheBundlesServer) {
    const Bundle test =
        bundle({{QStringLiteral("CorvaneVPNAPIBaseURL"), QStringLiteral("http://127.0.0.1:8787/v1")},
                {QStringLiteral("CorvaneVPNKeychainPrefix"), QStringLiteral("TEAM.")}});
    const auto model = makeLiveModel(test);

    // The keychain behind the memory that answers the main thread's reads.
    const auto* remembering = dynamic_cast<const RememberingSecretStore*>(model->secrets().get());
    ASSERT_NE(remembering, nullptr);
    // Compares the pointers, not the contents: what is written through the model has to be what
    // the session reads, as the renewal test needs.
    EXPECT_EQ(model->api().session()->secrets(), model->secrets())
        << "one memory for the model and the session";
    const auto* keychain = dynamic_cast<const KeychainStore*>(remembering->store().get());
    ASSERT_NE(keychain, nullptr);
    EXPECT_EQ(keychain->service(), QStringLiteral("com.hollin.corvanevpn.127.0.0.1:8787"));
    EXPECT_EQ(keychain->appAccessGroup(), QStringLiteral("TEAM.com.hollin.corvanevpn"));
    EXPECT_EQ(keychain->sharedAccessGroup(), QStringLiteral("TEAM.com.hollin.corvanevpn.shared"));

    EXPECT_EQ(model->api().baseURL(), QUrl(QStringLiteral("http://127.0.0.1:8787/v1")));
    EXPECT_EQ(model->api().session().get() != nullptr, true);
    // The same ending as the service's name, leading dot included, so settings and secrets are
    // split by server along the same line.
    EXPECT_EQ(model->preferences().scope().suffix, QStringLiteral(".127.0.0.1:8787"));
    EXPECT_NE(dynamic_cast<ProviderManagerDriver*>(&model->tunnel()), nullptr);

    const AppPlatform& platform = model->platform();
    EXPECT_EQ(platform.deviceNoun, QStringLiteral("computer"));
    EXPECT_EQ(platform.logSubsystem, QStringLiteral("com.hollin.corvanevpn.mac"));
    EXPECT_FALSE(platform.deviceName().isEmpty());
    EXPECT_TRUE(platform.currentWiFi != nullptr);
    // Composing alone doesn't move the model past its first phase.
    EXPECT_EQ(model->phase(), AppModel::Phase::launching);
}

TEST_F(LiveModelTest, AnUnusableBaseAddressSelectsProductionAndTheBareNames) {
    // The cases include a missing key and a number where text is expected. None may fail or yield
    // a half-made name; each gives what the production address would. No prefix is set either, so
    // the access group is bare too.
    for (const QJsonObject& info :
         {QJsonObject{}, QJsonObject{{QStringLiteral("CorvaneVPNAPIBaseURL"), QStringLiteral("")}},
          QJsonObject{{QStringLiteral("CorvaneVPNAPIBaseURL"), 42}}}) {
        const Bundle test = bundle(info);
        const auto model = makeLiveModel(test);
        const auto* remembering = dynamic_cast<const RememberingSecretStore*>(model->secrets().get());
        ASSERT_NE(remembering, nullptr);
        const auto* keychain = dynamic_cast<const KeychainStore*>(remembering->store().get());
        ASSERT_NE(keychain, nullptr);
        EXPECT_EQ(keychain->service(), QStringLiteral("com.hollin.corvanevpn"));
        EXPECT_EQ(keychain->appAccessGroup(), QStringLiteral("com.hollin.corvanevpn"));
        EXPECT_EQ(model->api().baseURL().host(), QStringLiteral("api.corvanevpn.com"));
        EXPECT_EQ(model->api().baseURL().path(), QStringLiteral("/v1"));
        EXPECT_TRUE(model->preferences().scope().suffix.isEmpty());
    }
}

// A stored sign-in is renewed through the composed facade: without its refresher the session store
// could only answer "signed out", and a person would sign in again at every start.
TEST_F(LiveModelTest, AStoredSignInIsRenewedThroughTheService) {
    test::LocalHTTPServer server;
    // The address comes from the running server, port included, so the keychain service is named
    // after this server as well.
    const QString base = server.baseUrl().toString() + QStringLiteral("/v1");
    // The path repeats the "/v1" of the base address, which the facade keeps in front of its own
    // "auth/refresh".
    server.on("POST", QStringLiteral("/v1/auth/refresh"),
              test::ScriptedResponse::json(
                  200, facadetest::sessionDocument(QStringLiteral("access-2"), QStringLiteral("refresh-2"),
                                                   QDateTime::currentDateTimeUtc())));
    const auto model = makeLiveModel(bundle({{QStringLiteral("CorvaneVPNAPIBaseURL"), base}}));
    // Written once the model exists, because its store carries the name made from the address. The
    // session shares that store and finds the token there.
    model->secrets()->writeString(QStringLiteral("refresh-1"), Secret::refreshToken);

    const AccessToken renewed = test::await(model->api().session()->refresh());

    EXPECT_EQ(renewed.value, QStringLiteral("access-2"));
    const auto refreshes = server.requests("POST", QStringLiteral("/v1/auth/refresh"));
    // One renewal makes one request, and it carries the stored "refresh-1"; "refresh-2" only
    // arrives with the reply.
    ASSERT_EQ(refreshes.size(), 1);
    EXPECT_EQ(refreshes[0].json()[QStringLiteral("refreshToken")].toString(), QStringLiteral("refresh-1"));
    // Ends the renewed session while the server, declared before the model, is still there.
    corvane::test::await(model->api().session()->signOut());
}

} // namespace
} // namespace corvane
