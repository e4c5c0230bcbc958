// One person's whole road through the model against the development service: sign in with the
// printed code, register this computer, refresh, connect to the smart choice, move to a named
// place, disconnect and sign out; afterwards the service no longer lists the computer and the
// secret store holds nothing of the session.

#include "../DevService/DevServiceProcess.h"
#include "FlakySecretStore.h"

#include "AwaitTask.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Tunnel/SimulatedDriver.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

namespace corvane::test {
namespace {

const QString kEmail = QStringLiteral("someone@example.com");

// A facade of its own, signed in with a fresh printed code.
std::unique_ptr<CorvaneVPNAPI> signedInFacade(DevServiceProcess& service,
                                              std::shared_ptr<SecretStore> secrets) {
    auto session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    auto api =
        std::make_unique<CorvaneVPNAPI>(service.baseURL(), session, QStringLiteral("Scenario computer"));
    api->installRefresher();
    await(api->requestOtp(kEmail));
    const QString code = service.signInCode(kEmail);
    EXPECT_EQ(code.size(), 6) << "the service printed no code";
    await(api->verifyOtp(kEmail, code, false));
    return api;
}

TEST(WholeStackScenario, SignInConnectSwitchDisconnectAndSignOut) {
    DevServiceProcess service;
    ASSERT_TRUE(service.isReady());
    QTemporaryDir dir;
    platform::Defaults settings(QStringLiteral("test.scenario"),
                                dir.filePath(QStringLiteral("settings.json")));
    settings.set(true, SimulatedDriver::allowedKey); // the permission step was taken earlier
    Preferences preferences(&settings, ServerScope());
    auto secrets = std::make_shared<FlakySecretStore>();
    auto driver = std::make_shared<SimulatedDriver>(&settings);

    // Sign in with the code the service printed, then the session starts as after the sign-in screen.
    auto session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
    auto api =
        std::make_shared<CorvaneVPNAPI>(service.baseURL(), session, QStringLiteral("Scenario computer"));
    api->installRefresher();
    await(api->requestOtp(kEmail));
    const QString code = service.signInCode(kEmail);
    ASSERT_EQ(code.size(), 6);
    await(api->verifyOtp(kEmail, code, false));

    AppModel model(api, secrets, driver, &preferences, AppPlatform::preview(QStringLiteral("computer")));
    await(model.startSession(), std::chrono::seconds(30));
    ASSERT_EQ(model.phase(), AppModel::Phase::ready);
    ASSERT_TRUE(model.deviceID());
    const QString device = *model.deviceID();
    ASSERT_TRUE(secrets->read(Secret::devicePrivateKey));
    ASSERT_GE(model.fetchedLocations().size(), 40);
    await(model.refresh());
    EXPECT_FALSE(model.refreshError()) << model.refreshError()->toStdString();

    // The smart choice measures the service's probe ports on loopback.
    model.select(ConnectTarget::smart());
    model.connect();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model.connectionState().is<ConnectionState::Connected>(); }, 20000));
    ASSERT_TRUE(model.connectedLocationCode());
    const QString chosen = *model.connectedLocationCode();

    // A named place, other than the one chosen.
    QString named;
    for (const Location& location : model.connectableLocations())
        if (location.code != chosen && !model.isLocked(location)) {
            named = location.code;
            break;
        }
    ASSERT_FALSE(named.isEmpty());
    model.select(ConnectTarget::location(named));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return model.connectedLocationCode() == named && model.requestedConfig() &&
                   model.connectionState().is<ConnectionState::Connected>();
        },
        20000));

    model.disconnect();
    EXPECT_EQ(model.connectionState(), ConnectionState::disconnected());

    await(model.signOut(), std::chrono::seconds(30));
    EXPECT_EQ(model.phase(), AppModel::Phase::signedOut);

    // The service forgot this computer; nothing of the session is left in the secret store.
    const auto observer = signedInFacade(service, std::make_shared<InMemorySecretStore>());
    const DeviceList devices = await(observer->listDevices());
    EXPECT_TRUE(std::none_of(devices.devices.cbegin(), devices.devices.cend(),
                             [&](const Device& d) { return d.id == device; }));
    for (Secret secret : {Secret::refreshToken, Secret::deviceID, Secret::devicePrivateKey,
                          Secret::deviceConfigToken, Secret::deviceOwner})
        EXPECT_FALSE(secrets->read(secret).has_value()) << rawValue(secret).toStdString();
}

} // namespace
} // namespace corvane::test
