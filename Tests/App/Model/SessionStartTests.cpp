/*
 * Follows a session from its start through refreshes to its reset, against a scripted service, a
 * secret store and a clock the tests move by hand. Starting decides whether the stored device
 * identity can be used, registers this computer if not, loads the account and picks the first
 * screen. Stored secrets, settings and scripted answers therefore have to be in place before
 * startSession is called. Most tests then compare the model with the secret store and with the
 * requests the server counted.
 */
#include "AccountService.h"

#include "Problems/FailureReason.h"

#include "Bundle/Bundle.h"

#include "AwaitTask.h"

namespace corvane::test {
namespace {

using SessionStart = AccountTest;

TEST_F(SessionStart, RegistersThisComputerForItsAccountLoadsTheAccountAndAsksForPermission) {
    await(model->startSession());

    EXPECT_EQ(model->user()->id, QStringLiteral("u-1"));
    EXPECT_EQ(model->deviceID(), registered);
    EXPECT_EQ(secrets->readString(Secret::deviceID), registered);
    EXPECT_EQ(secrets->readString(Secret::deviceOwner), QStringLiteral("u-1"));
    // An empty request comes back if none was made, so a missing registration shows up as failed
    // comparisons.
    const RecordedRequest registration = server.requests("POST", QStringLiteral("/v1/devices")).value(0);
    // The service must get the public half of the key the model holds now, or the registered
    // device wouldn't match this computer.
    EXPECT_EQ(registration.json()["publicKey"].toString(), model->keys().publicKeyBase64());
    EXPECT_EQ(registration.json()["appVersion"].toString(),
              platform::Bundle::main().shortVersionString().value_or(QStringLiteral("0.0.0")));
    EXPECT_EQ(model->devices().devices.size(), 1);
    EXPECT_EQ(model->fetchedLocations().size(), 1);
    EXPECT_TRUE(model->access()->active);
    EXPECT_EQ(model->refreshError(), std::nullopt);
    EXPECT_FALSE(model->refreshing());
    EXPECT_TRUE(secrets->read(Secret::deviceConfigToken).has_value());
    // A paid plan without an installed configuration: the permission screen.
    EXPECT_EQ(model->phase(), AppModel::Phase::needsPermission);
    EXPECT_FALSE(model->permissionAfterPlan());

    // A later refresh registers nothing more.
    await(model->refresh());
    EXPECT_EQ(count("POST", "/v1/devices"), 1);
}

// A stored device of this account is used while the service lists it, or while nothing says it is
// gone; one the service no longer lists (removed elsewhere, or a service that started afresh) goes,
// with its key, and this computer registers anew: once, and counted once.
TEST_F(SessionStart, AStoredDeviceOfThisAccountIsUsedUnlessTheServiceNoLongerListsIt) {
    // The used count follows the number of items, so an empty list also reports no device in use.
    const auto listing = [](QJsonArray items) {
        return data(
            200, QJsonObject{{"items", items}, {"usage", QJsonObject{{"used", items.size()}, {"limit", 5}}}});
    };
    const struct {
        const char* name;
        ScriptedResponse list;
        bool registersAnew;
    } cases[] = {
        {"listed", listing({deviceJson("d-1", "This computer"), deviceJson("d-2", "Phone")}), false},
        {"list unavailable", ScriptedResponse::problem(503, "unavailable"), false},
        {"no longer listed", listing({deviceJson("d-2", "Phone")}), true},
        {"service started afresh", listing({}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remakeModel();
        // Counted before the start and subtracted afterwards, so registrations made by earlier
        // rows don't matter.
        const qsizetype registrationsBefore = count("POST", "/v1/devices");
        secrets->writeString(QStringLiteral("d-1"), Secret::deviceID);
        secrets->writeString(QStringLiteral("u-1"), Secret::deviceOwner);
        // Not a real key, just bytes to recognise: if they are still there after the start, the
        // stored key was kept.
        secrets->write("old-key", Secret::devicePrivateKey);
        server.on("GET", QStringLiteral("/v1/devices"), c.list);

        await(model->startSession());

        const QString expected = c.registersAnew ? registered : QStringLiteral("d-1");
        EXPECT_EQ(model->deviceID(), expected);
        EXPECT_EQ(secrets->readString(Secret::deviceID), expected);
        EXPECT_EQ(count("POST", "/v1/devices") - registrationsBefore, c.registersAnew ? 1 : 0);
        // Two yes-or-no values compared: the old key must survive exactly when no new registration
        // was made.
        EXPECT_EQ(secrets->read(Secret::devicePrivateKey) == QByteArray("old-key"), !c.registersAnew);
    }
}

// Another account's device identity on this computer is not reused: its key and identifier go,
// and the computer registers anew with a new key.
TEST_F(SessionStart, AStoredDeviceOfAnotherAccountIsForgottenAndThisComputerRegistersAnew) {
    // Read before the start, because starting replaces the key.
    const QString oldKey = model->keys().publicKeyBase64();
    secrets->writeString(QStringLiteral("d-old"), Secret::deviceID);
    // The account that signs in is u-1, so this owner makes the stored identity a foreign one.
    secrets->writeString(QStringLiteral("u-9"), Secret::deviceOwner);
    secrets->write("{}", Secret::deviceConfigToken);

    await(model->startSession());

    EXPECT_EQ(model->deviceID(), registered);
    EXPECT_EQ(secrets->readString(Secret::deviceOwner), QStringLiteral("u-1"));
    const RecordedRequest registration = server.requests("POST", QStringLiteral("/v1/devices")).value(0);
    // Differing from the old key isn't enough: the next check makes sure that the key sent is also
    // the one the model goes on using.
    EXPECT_NE(registration.json()["publicKey"].toString(), oldKey);
    EXPECT_EQ(registration.json()["publicKey"].toString(), model->keys().publicKeyBase64());
}

// The service has the device although its identifier could not be stored: the session keeps it
// and no refresh registers a second, orphan device.
TEST_F(SessionStart, AnIdentifierThatCouldNotBeStoredIsKeptForTheSession) {
    // Only this write fails; the other secrets are stored as usual.
    secrets->failingWrites = {Secret::deviceID};

    await(model->startSession());
    await(model->refresh());
    await(model->refresh());

    EXPECT_EQ(model->deviceID(), registered);
    EXPECT_EQ(count("POST", "/v1/devices"), 1);
    // The failed write isn't reported as a load error, since the session works without it.
    EXPECT_EQ(model->loadError(), std::nullopt);
}

TEST_F(SessionStart, ARefusedRegistrationGivesASentenceAndTheStartGoesOn) {
    struct Case {
        const char* type;
        std::optional<QString> text;
    };
    // All three refusals have status 409, so the problem type alone chooses the sentence. An
    // expired plan gives none, a conflict has its own, and the device limit joins the title and
    // message of its failure reason.
    const Case cases[] = {
        {"plan_expired", std::nullopt},
        {"conflict",
         QStringLiteral("This computer couldn't be added to your profile. Try again in a minute.")},
        {"device_limit",
         title(FailureReason::deviceLimit) + QStringLiteral(". ") + message(FailureReason::deviceLimit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        remakeModel();
        server.on("POST", QStringLiteral("/v1/devices"), ScriptedResponse::problem(409, c.type));

        await(model->startSession());

        EXPECT_EQ(model->loadError(), c.text);
        // No identifier is made up after a refusal, yet the permission screen and the device list
        // below are reached as in a normal start.
        EXPECT_EQ(model->deviceID(), std::nullopt);
        EXPECT_EQ(model->phase(), AppModel::Phase::needsPermission);
        EXPECT_EQ(model->devices().devices.size(), 1);
    }
}

TEST_F(SessionStart, WithoutAPlanThePermissionWaitsForOne) {
    // The usual access answer with one flag changed, so nothing but the inactive plan can explain
    // the different phase.
    QJsonObject inactive = facadetest::accessDocument().object()["data"].toObject();
    inactive.insert(QStringLiteral("active"), false);
    server.on("GET", QStringLiteral("/v1/me/access"), data(200, inactive));

    await(model->startSession());
    EXPECT_EQ(model->phase(), AppModel::Phase::ready);
    EXPECT_TRUE(model->permissionAfterPlan());

    // The account's usual answers return, with an active plan. A plain refresh is then enough to
    // move from ready to the permission screen and clear the waiting flag; no new start is needed.
    answerAccount();
    await(model->refresh());
    EXPECT_EQ(model->phase(), AppModel::Phase::needsPermission);
    EXPECT_FALSE(model->permissionAfterPlan());
}

TEST_F(SessionStart, AnInstalledConfigurationGoesStraightToTheMainScreens) {
    // Set before the start, this makes the simulated driver count its configuration as installed,
    // and the permission screen is skipped although the plan is active.
    settings->set(true, SimulatedDriver::allowedKey);

    await(model->startSession());

    EXPECT_EQ(model->phase(), AppModel::Phase::ready);
}

TEST_F(SessionStart, ResetClearsTheAccountButKeepsTheDeviceIdentity) {
    await(model->startSession());
    // A recent location is added so that its removal by the reset can be seen.
    preferences->setRecents({at("gb-lon")});
    const std::optional<QByteArray> key = secrets->read(Secret::devicePrivateKey);
    const qint64 generation = model->sessionGeneration();

    await(model->resetSession());

    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    // One reset raises the generation by exactly one, which marks the old session as over.
    EXPECT_EQ(model->sessionGeneration(), generation + 1);
    EXPECT_EQ(model->user(), std::nullopt);
    EXPECT_EQ(model->deviceID(), std::nullopt);
    // No devices and none used, with the limit at 5 rather than zero.
    EXPECT_EQ(model->devices(), (DeviceList{{}, 0, 5}));
    EXPECT_TRUE(model->fetchedLocations().isEmpty());
    EXPECT_EQ(model->access(), std::nullopt);
    EXPECT_EQ(model->screen(), Screen::connect);
    EXPECT_TRUE(preferences->recents().isEmpty());
    EXPECT_FALSE(secrets->read(Secret::deviceConfigToken).has_value());
    // The model forgets the identifier, but the store keeps it with its key, so the same account
    // can use this device again at its next start. The configuration token above isn't part of
    // that identity and goes.
    EXPECT_EQ(secrets->readString(Secret::deviceID), registered);
    EXPECT_EQ(secrets->read(Secret::devicePrivateKey), key);
}

TEST_F(SessionStart, TheAccountIsRefreshedEveryMinuteUntilTheSessionEnds) {
    await(model->startSession());
    // The start has already loaded the list, so later counts are compared with this number.
    const qsizetype loaded = count("GET", "/v1/devices");

    clock.advance(std::chrono::seconds(59));
    EXPECT_EQ(count("GET", "/v1/devices"), loaded);
    // The flag changes when a refresh begins and again when it ends, so two signals mean that the
    // refresh at the full minute is complete and its request can be counted.
    QSignalSpy refreshing(model.get(), &AppModel::refreshingChanged);
    clock.advance(std::chrono::seconds(1));
    while (refreshing.size() < 2)
        ASSERT_TRUE(refreshing.wait(5000));
    EXPECT_EQ(count("GET", "/v1/devices"), loaded + 1);

    await(model->resetSession());
    // Five more refreshes would fall due in this time if the timer had outlived the session.
    // Processing events gives any such refresh the chance to show itself.
    clock.advance(std::chrono::minutes(5));
    QCoreApplication::processEvents();
    EXPECT_EQ(count("GET", "/v1/devices"), loaded + 1);
    EXPECT_FALSE(model->refreshing());
}

TEST_F(SessionStart, BecomingActiveDuringTheLaunchDoesNothing) {
    // Called without startSession, so the model is still launching; activation must neither send a
    // request nor move the phase on.
    await(model->appDidBecomeActive());

    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(model->phase(), AppModel::Phase::launching);
}

} // namespace
} // namespace corvane::test
