#include "AccountService.h"
#include "TunnelModelFixture.h"

#include "Problems/APIProblem.h"
#include "Tasks/Launch.h"

#include "AwaitTask.h"
#include "WaitUntil.h"

#include <QTest>

namespace corvane::test {
namespace {

void expectNoDeviceSecrets(const SecretStore& secrets) {
    for (Secret secret :
         {Secret::devicePrivateKey, Secret::deviceID, Secret::deviceConfigToken, Secret::deviceOwner})
        EXPECT_FALSE(secrets.read(secret).has_value()) << rawValue(secret).toStdString();
}

class SignOut : public AccountTest {
protected:
    SignOut() { await(model->startSession()); }

    void expectNoDeviceSecrets() { corvane::test::expectNoDeviceSecrets(*secrets); }
};

TEST_F(SignOut, RemovesTheDeviceLogsOutAndForgetsEverything) {
    await(model->signOut());

    EXPECT_EQ(count("DELETE", "/v1/devices/d-new"), 1);
    EXPECT_EQ(count("POST", "/v1/auth/logout"), 1);
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    EXPECT_EQ(model->user(), std::nullopt);
    expectNoDeviceSecrets();
    EXPECT_FALSE(secrets->read(Secret::refreshToken).has_value());
}

TEST_F(SignOut, AnUnreachableServiceStillEndsTheSessionLocally) {
    server.on("DELETE", QStringLiteral("/v1/devices/d-new"), ScriptedResponse::problem(503, "unavailable"));
    server.on("POST", QStringLiteral("/v1/auth/logout"), ScriptedResponse::problem(503, "unavailable"));

    await(model->signOut());

    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    expectNoDeviceSecrets();
}

// A locked keychain that refuses one deletion: the others still go, and what stayed goes at the
// next start, before anything is registered with it.
TEST_F(SignOut, ADeletionThatFailsLeavesNothingUsableAndIsRetriedAtTheNextStart) {
    const QByteArray oldKey = secrets->read(Secret::devicePrivateKey).value();
    secrets->failingDeletes = {Secret::devicePrivateKey};

    await(model->signOut());

    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    EXPECT_FALSE(secrets->read(Secret::deviceID).has_value());
    EXPECT_FALSE(secrets->read(Secret::deviceConfigToken).has_value());
    EXPECT_EQ(secrets->read(Secret::devicePrivateKey), oldKey);

    // Still refused at the next start: nothing is registered with the old key.
    signIn();
    await(model->startSession());
    EXPECT_EQ(count("POST", "/v1/devices"), 1);
    EXPECT_EQ(model->deviceID(), std::nullopt);

    // Accepted later: the old key goes first and the computer registers with a new one.
    secrets->failingDeletes.clear();
    await(model->refresh());
    EXPECT_EQ(count("POST", "/v1/devices"), 2);
    EXPECT_NE(secrets->read(Secret::devicePrivateKey), oldKey);
    EXPECT_EQ(model->deviceID(), registered);
}

// A way out of the session: what the person does, and the request it is at when the answer of a
// refresh still out comes back refused.
struct WayOut {
    const char* name;
    QCoro::Task<> (AppModel::*leave)();
    const char* heldMethod;
    const char* heldPath;
};

class OnTheWayOut : public SignOut, public ::testing::WithParamInterface<WayOut> {};

// Only the way out ends the session, once it is done. Ended early, the signed-out screens came
// while it still worked, and its own end would then end a sign-in made meanwhile.
TEST_P(OnTheWayOut, ARefusedAnswerEndsNothingBeforeTheWayOutHasEnded) {
    const WayOut& way = GetParam();
    server.on("GET", QStringLiteral("/v1/teams"), ScriptedResponse::problem(401, "unauthorized"));
    server.on("POST", QStringLiteral("/v1/auth/refresh"), ScriptedResponse::problem(401, "unauthorized"));
    server.hold("GET", QStringLiteral("/v1/teams"));
    server.hold(way.heldMethod, QString::fromLatin1(way.heldPath));
    const auto asked = [this](const char* method, const char* path, qsizetype times) {
        return waitUntil(&server, &LocalHTTPServer::requestReceived,
                         [=, this] { return count(method, path) == times; });
    };
    QCoro::Task<> refreshing = model->refresh();
    ASSERT_TRUE(asked("GET", "/v1/teams", 2));
    QCoro::Task<> leaving = (model.get()->*way.leave)();
    ASSERT_TRUE(asked(way.heldMethod, way.heldPath, 1));

    server.release("GET", QStringLiteral("/v1/teams"));
    await(std::move(refreshing));
    EXPECT_NE(model->phase(), AppModel::Phase::signedOut) << "signed out before the way out ended";

    server.release(way.heldMethod, QString::fromLatin1(way.heldPath));
    await(std::move(leaving));
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    // The person left; the service didn't sign them out.
    EXPECT_EQ(model->sessionEndReason(), std::nullopt);
    expectNoDeviceSecrets();

    answerAccount();
    signIn();
    await(model->startSession());
    EXPECT_EQ(model->deviceID(), registered);
    EXPECT_NE(model->phase(), AppModel::Phase::signedOut);
}

const WayOut waysOut[] = {{"signOut", &AppModel::signOut, "DELETE", "/v1/devices/d-new"},
                          {"deleteProfile", &AppModel::deleteProfile, "POST", "/v1/auth/logout"}};

std::string wayOutName(const ::testing::TestParamInfo<WayOut>& info) {
    return std::string(info.param.name);
}

// True once the server was sent that request.
bool asked(LocalHTTPServer& server, const char* method, const char* path) {
    return waitUntil(&server, &LocalHTTPServer::requestReceived,
                     [&] { return !server.requests(method, QString::fromLatin1(path)).isEmpty(); });
}

INSTANTIATE_TEST_SUITE_P(SignOut, OnTheWayOut, ::testing::ValuesIn(waysOut), wayOutName);

QCoro::Task<> nothingToAwait() {
    co_return;
}

QCoro::Task<std::optional<WiFiNetwork>> wiFiSeen(std::optional<WiFiNetwork> network) {
    co_return network;
}

// Connected, with work under way that hands the extension the device secrets when the person
// leaves.
class LeavingWhileConnected : public TunnelModelTest, public ::testing::WithParamInterface<WayOut> {
protected:
    LeavingWhileConnected() {
        server.on("DELETE", QStringLiteral("/v1/devices/d-1"), noContent);
        server.on("POST", QStringLiteral("/v1/auth/logout"), noContent);
        server.on("DELETE", QStringLiteral("/v1/me"), noContent);
        seedAt(at("de-fra"), ConnectionState::connected(clock.now()));
    }
    // A test that failed before its held read came must not leave the worker waiting.
    ~LeavingWhileConnected() override { secrets->releaseRead(); }

    // Holds the work's read of `held` until the way out has told the extension to forget the
    // secrets, and with `slowForget` that forgetting until the work has ended; what the extension
    // was handed from that forgetting on, once both have ended.
    QStringList handOffsFromTheForget(Secret held, bool slowForget,
                                      const std::function<QCoro::Task<>()>& work) {
        const QString forget = QStringLiteral("forget");
        secrets->holdNextRead(held);
        QCoro::Task<> working = work();
        EXPECT_TRUE(eventually([this] { return secrets->heldReadBegan(); }))
            << "the held item was never read";
        tunnel->holdForget = slowForget;
        QCoro::Task<> leaving = (model.get()->*GetParam().leave)();
        EXPECT_TRUE(eventually([&] { return tunnel->secretHandOffs.contains(forget); }));

        secrets->releaseRead();
        await(std::move(working));
        tunnel->holdForget = false;
        tunnel->releaseForget();
        await(std::move(leaving));
        drainCommands();
        EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
        return tunnel->secretHandOffs.sliced(tunnel->secretHandOffs.indexOf(forget));
    }
};

// The renewal had its token and was reading the secrets for the extension.
TEST_P(LeavingWhileConnected, ARenewedTokenHandsTheExtensionNoSecretsAfterItWasToldToForgetThem) {
    const QStringList handOffs = handOffsFromTheForget(Secret::devicePrivateKey, false,
                                                       [this] { return model->refreshConfigToken(true); });
    EXPECT_FALSE(handOffs.contains(QStringLiteral("secrets")))
        << handOffs.join(QStringLiteral(", ")).toStdString();
}

// The renewal was still reading the stored token, and the extension is slow to forget: the tunnel
// stayed up meanwhile, and the renewal went on to fetch a token for the ended session.
TEST_P(LeavingWhileConnected, ARenewalThatBeganBeforeTheWayOutHandsTheExtensionNoSecretsWhileItForgets) {
    const QStringList handOffs = handOffsFromTheForget(Secret::deviceConfigToken, true,
                                                       [this] { return model->refreshConfigToken(false); });
    EXPECT_FALSE(handOffs.contains(QStringLiteral("secrets")))
        << handOffs.join(QStringLiteral(", ")).toStdString();
}

// The kill switch restarts the tunnel: the restart carried the ending session's secrets.
TEST_P(LeavingWhileConnected, ASettingsRestartHandsTheExtensionNoSecretsAfterItWasToldToForgetThem) {
    const QStringList handOffs = handOffsFromTheForget(Secret::devicePrivateKey, false, [this] {
        preferences->setKillSwitch(!preferences->killSwitch());
        return nothingToAwait();
    });
    EXPECT_FALSE(handOffs.contains(QStringLiteral("secrets")))
        << handOffs.join(QStringLiteral(", ")).toStdString();
}

// Holds the way out at the extension's forgetting, runs `meanwhile` and what it launched, and lets
// the way out end; what the extension was handed, and the tunnel's commands, from the forgetting on.
class WhileTheExtensionForgets : public LeavingWhileConnected {
protected:
    void leaveWhile(const std::function<void()>& meanwhile) {
        tunnel->holdForget = true;
        QCoro::Task<> leaving = (model.get()->*GetParam().leave)();
        ASSERT_TRUE(eventually([this] { return tunnel->secretHandOffs.contains(QStringLiteral("forget")); }));
        callsBefore = tunnel->calls.size();
        meanwhile();
        EXPECT_TRUE(finishLaunchedWork(std::chrono::seconds(10)));
        drainCommands();
        tunnel->holdForget = false;
        tunnel->releaseForget();
        await(std::move(leaving));
        drainCommands();
        EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    }
    QStringList handOffs() const {
        return tunnel->secretHandOffs.sliced(tunnel->secretHandOffs.indexOf(QStringLiteral("forget")));
    }
    QStringList calls() const { return tunnel->calls.sliced(callsBefore); }

    qsizetype callsBefore = 0;
};

// A renewal the refresh begins, the tunnel still up: it fetched a token for the ended session and
// handed the extension the secrets again.
TEST_P(WhileTheExtensionForgets, ARenewalThatBeginsHandsNoSecrets) {
    leaveWhile([this] { await(model->refreshConfigToken(false)); });
    EXPECT_EQ(server.requests("POST", QStringLiteral("/v1/devices/d-1/config-token")).size(), 0);
    EXPECT_FALSE(handOffs().contains(QStringLiteral("secrets")))
        << handOffs().join(QStringLiteral(", ")).toStdString();
}

// A move to another place had its configuration on the way: it started the tunnel with the ended
// session's secrets.
TEST_P(WhileTheExtensionForgets, AMoveUnderWayStartsNothing) {
    server.hold("POST", configPath);
    model->select(at("gb-lon"));
    ASSERT_TRUE(asked(server, "POST", "/v1/devices/d-1/config"));
    leaveWhile([this] { server.release("POST", configPath); });
    EXPECT_FALSE(calls().contains(QStringLiteral("start gb-lon")))
        << calls().join(QStringLiteral(", ")).toStdString();
}

// The person stopped and connected again, the stop slow: the start queued behind it ran once the
// extension had been told to forget, and handed it the ended session's secrets.
TEST_P(WhileTheExtensionForgets, AStartQueuedBeforeTheWayOutStartsNothing) {
    tunnel->heldAnswer = ScriptedTunnel::Answer::stop;
    model->disconnect();
    ASSERT_TRUE(eventually([this] { return tunnel->answerWaits; }));
    tunnel->heldAnswer = ScriptedTunnel::Answer::none;
    model->connect();
    ASSERT_TRUE(eventually([this] { return model->tunnelCommands().pending() == 2; }));
    leaveWhile([this] { tunnel->releaseAnswer(); });
    EXPECT_FALSE(calls().contains(QStringLiteral("start de-fra")))
        << calls().join(QStringLiteral(", ")).toStdString();
}

// The tunnel is on another exit than the one asked for: a poll sent it the ended session's
// configuration again.
TEST_P(WhileTheExtensionForgets, AStatusPollResendsNoConfiguration) {
    seedAt(at("de-fra"));
    model->connect();
    ASSERT_TRUE(eventually([this] { return model->requestedConfig().has_value(); }));
    TunnelStatus elsewhere;
    elsewhere.state = ConnectionState::connected(clock.now());
    elsewhere.exitIP = QStringLiteral("198.51.100.99");
    tunnel->reported = elsewhere;
    leaveWhile([this] { await(model->pollStatus()); });
    EXPECT_GT(tunnel->statusRequests, 0);
    EXPECT_FALSE(calls().contains(QStringLiteral("resend ") + exitIP))
        << calls().join(QStringLiteral(", ")).toStdString();
}

// The kill switch changed: the restart carried the secrets the extension was forgetting.
TEST_P(WhileTheExtensionForgets, ASettingsRestartHandsNoSecrets) {
    leaveWhile([this] { preferences->setKillSwitch(!preferences->killSwitch()); });
    EXPECT_FALSE(handOffs().contains(QStringLiteral("secrets")))
        << handOffs().join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(SignOut, WhileTheExtensionForgets, ::testing::ValuesIn(waysOut), wayOutName);

// The system's tunnel was found running elsewhere, and the way out ended while the system
// answered: the signed-out window showed the ended session connected.
TEST_P(LeavingWhileConnected, ATunnelFoundRunningShowsNothingOnceSignedOut) {
    seedAt(at("de-fra"));
    tunnel->system = SystemTunnelState{SystemTunnelState::Status::on, false};
    TunnelStatus running;
    running.state = ConnectionState::connected(clock.now());
    tunnel->reported = running;
    tunnel->heldAnswer = ScriptedTunnel::Answer::systemState;
    QCoro::Task<> syncing = model->syncWithSystemTunnel();
    ASSERT_TRUE(eventually([this] { return tunnel->answerWaits; }));
    tunnel->heldAnswer = ScriptedTunnel::Answer::none;
    await((model.get()->*GetParam().leave)());

    tunnel->releaseAnswer();
    await(std::move(syncing));
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
    EXPECT_EQ(model->tunnelStatus(), std::nullopt);
}

// Something asks for a connection while the way out waits for the service to end the session,
// the tunnel stopped: nothing connects it again for the ended session.
class ConnectingOnTheWayOut : public LeavingWhileConnected {
protected:
    static inline const char* const logout = "/v1/auth/logout";
    static inline const char* const renewal = "/v1/devices/d-1/config-token";

    // The extension asks for a configuration, with the system's tunnel on.
    void askForAConfig() {
        tunnel->needConfig = NeedConfigReason::locationStarting;
        tunnel->system = SystemTunnelState{SystemTunnelState::Status::on, false};
    }

    // Runs `meanwhile`, and what it launched, while the way out waits for the logout; then lets
    // the way out end and checks that nothing was connected or handed over.
    void expectNothingConnectedWhileLoggingOut(const std::function<void()>& meanwhile) {
        server.hold("POST", QString::fromLatin1(logout));
        QCoro::Task<> leaving = (model.get()->*GetParam().leave)();
        ASSERT_TRUE(asked(server, "POST", logout));
        meanwhile();
        EXPECT_TRUE(finishLaunchedWork(std::chrono::seconds(10)));
        server.release("POST", QString::fromLatin1(logout));
        await(std::move(leaving));
        drainCommands();

        EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
        EXPECT_EQ(configRequests(), 0);
        EXPECT_FALSE(tunnel->calls.contains(QStringLiteral("start de-fra")))
            << tunnel->calls.join(QStringLiteral(", ")).toStdString();
        const QStringList& handOffs = tunnel->secretHandOffs;
        EXPECT_FALSE(
            handOffs.sliced(handOffs.indexOf(QStringLiteral("forget"))).contains(QStringLiteral("secrets")))
            << handOffs.join(QStringLiteral(", ")).toStdString();
    }
};

// The configuration request was renewing the token when the person left, and went on to reconnect.
TEST_P(ConnectingOnTheWayOut, AConfigRequestUnderWayWhenThePersonLeavesConnectsNothing) {
    askForAConfig();
    server.hold("POST", QString::fromLatin1(renewal));
    QCoro::Task<> handling = model->handleConfigRequest();
    ASSERT_TRUE(asked(server, "POST", renewal));
    expectNothingConnectedWhileLoggingOut([&] {
        server.release("POST", QString::fromLatin1(renewal));
        await(std::move(handling));
    });
}

// The configuration request came after the person left: it renewed the token and reconnected.
TEST_P(ConnectingOnTheWayOut, AConfigRequestAfterThePersonLeftConnectsNothing) {
    askForAConfig();
    expectNothingConnectedWhileLoggingOut([&] { await(model->handleConfigRequest()); });
    EXPECT_EQ(server.requests("POST", QString::fromLatin1(renewal)).size(), 0);
}

// A path change finds a trusted network's name behind another router, auto-connect on: the
// check connected the tunnel again.
TEST_P(ConnectingOnTheWayOut, AWiFiWarningConnectsNothing) {
    preferences->setAutoConnect(true);
    preferences->trust(WiFiNetwork(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:01"), true),
                       clock.now());
    platform.currentWiFi = [] {
        return wiFiSeen(WiFiNetwork(QStringLiteral("Home"), QStringLiteral("aa:bb:cc:dd:ee:02"), true));
    };
    remakeModel();
    seedAt(at("de-fra"), ConnectionState::connected(clock.now()));
    expectNothingConnectedWhileLoggingOut([&] { await(model->checkWiFiTrust()); });
}

INSTANTIATE_TEST_SUITE_P(SignOut, LeavingWhileConnected, ::testing::ValuesIn(waysOut), wayOutName);
INSTANTIATE_TEST_SUITE_P(SignOut, ConnectingOnTheWayOut, ::testing::ValuesIn(waysOut), wayOutName);

// The session is starting, this computer not yet registered, when the person leaves.
class LeavingWhileRegistering : public AccountTest, public ::testing::WithParamInterface<WayOut> {
protected:
    // A test that failed before its held read came must not leave the worker waiting.
    ~LeavingWhileRegistering() override { secrets->releaseRead(); }
};

// The registration was reading the device key: it went on to add this computer to an account
// nobody was signed in to any more, and to store its identity.
TEST_P(LeavingWhileRegistering, AddsNoDeviceOnceTheWayOutHasBegun) {
    secrets->holdNextRead(Secret::devicePrivateKey);
    QCoro::Task<> starting = model->startSession();
    ASSERT_TRUE(QTest::qWaitFor([this] { return secrets->heldReadBegan(); }, 5000));
    const qint64 session = model->sessionGeneration();
    QCoro::Task<> leaving = (model.get()->*GetParam().leave)();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sessionGeneration() != session; }, 5000));

    secrets->releaseRead();
    await(std::move(leaving));
    await(std::move(starting));

    EXPECT_EQ(count("POST", "/v1/devices"), 0);
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    expectNoDeviceSecrets(*secrets);
}

// The registration was asking the service whether it still lists the stored device, and the way
// out ended meanwhile: it took that device for the model, so the next account to sign in used
// the ended account's device and added none of its own.
TEST_P(LeavingWhileRegistering, TakesNoStoredDeviceOnceTheWayOutHasEnded) {
    secrets->writeString(QStringLiteral("d-old"), Secret::deviceID);
    server.hold("GET", QStringLiteral("/v1/devices"));
    QCoro::Task<> starting = model->startSession();
    ASSERT_TRUE(asked(server, "GET", "/v1/devices"));
    await((model.get()->*GetParam().leave)());

    server.release("GET", QStringLiteral("/v1/devices"));
    await(std::move(starting));
    EXPECT_EQ(model->deviceID(), std::nullopt);
    expectNoDeviceSecrets(*secrets);

    answerAccount(QStringLiteral("u-2"));
    signIn();
    await(model->startSession());
    EXPECT_EQ(count("POST", "/v1/devices"), 1);
    EXPECT_EQ(model->deviceID(), registered);
    EXPECT_EQ(secrets->readString(Secret::deviceOwner), QStringLiteral("u-2"));
}

INSTANTIATE_TEST_SUITE_P(SignOut, LeavingWhileRegistering, ::testing::ValuesIn(waysOut), wayOutName);

// Signed in without a plan, the permission to add the configuration waiting for one.
class LeavingBeforeAPlan : public AccountTest, public ::testing::WithParamInterface<WayOut> {
protected:
    LeavingBeforeAPlan() {
        driver = tunnel;
        remakeModel();
        QJsonObject inactive = facadetest::accessDocument().object()[QStringLiteral("data")].toObject();
        inactive.insert(QStringLiteral("active"), false);
        server.on("GET", QStringLiteral("/v1/me/access"), data(200, inactive));
        await(model->startSession());
    }

    std::shared_ptr<ScriptedTunnel> tunnel = std::make_shared<ScriptedTunnel>(settings.get(), clock);
};

// The plan came, and the check for an installed configuration answered once the way out had
// ended: the signed-out window showed the permission prompt.
TEST_P(LeavingBeforeAPlan, ShowsNoPermissionPromptOnceSignedOut) {
    ASSERT_TRUE(model->permissionAfterPlan());
    answerAccount();
    tunnel->heldAnswer = ScriptedTunnel::Answer::installedCheck;
    QCoro::Task<> refreshing = model->refresh();
    ASSERT_TRUE(QTest::qWaitFor([this] { return tunnel->answerWaits; }, 5000));
    await((model.get()->*GetParam().leave)());

    tunnel->releaseAnswer();
    await(std::move(refreshing));
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
}

INSTANTIATE_TEST_SUITE_P(SignOut, LeavingBeforeAPlan, ::testing::ValuesIn(waysOut), wayOutName);

class LeavingWhileAllowing : public SignOut, public ::testing::WithParamInterface<WayOut> {};

// The person left while the system still asked them to allow the configuration: once allowed, the
// signed-out window showed the main screens.
TEST_P(LeavingWhileAllowing, ShowsNoMainScreensOnceSignedOut) {
    ASSERT_EQ(model->phase(), AppModel::Phase::needsPermission);
    QCoro::Task<> allowing = model->allowVPN();
    ASSERT_TRUE(QTest::qWaitFor([this] { return clock.activeTimerCount() > 0; }, 5000));
    await((model.get()->*GetParam().leave)());

    clock.advance(SimulatedDriver::installDelay);
    await(std::move(allowing));
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
}

INSTANTIATE_TEST_SUITE_P(SignOut, LeavingWhileAllowing, ::testing::ValuesIn(waysOut), wayOutName);

TEST_F(SignOut, ARefusedDeletionChangesNothing) {
    server.on("DELETE", QStringLiteral("/v1/me"), ScriptedResponse::problem(409, "conflict"));
    const std::optional<QByteArray> key = secrets->read(Secret::devicePrivateKey);

    EXPECT_EQ(errorOf<APIProblem>(model->deleteProfile()).status, 409);

    EXPECT_EQ(model->phase(), AppModel::Phase::needsPermission);
    EXPECT_EQ(model->deviceID(), registered);
    EXPECT_TRUE(model->user().has_value());
    EXPECT_EQ(secrets->read(Secret::devicePrivateKey), key);
    EXPECT_EQ(count("POST", "/v1/auth/logout"), 0);
}

TEST_F(SignOut, AnAcceptedDeletionForgetsEverySecretEvenWhenOneDeletionFails) {
    secrets->failingDeletes = {Secret::deviceID};

    await(model->deleteProfile());

    EXPECT_EQ(count("DELETE", "/v1/devices/d-new"), 0);
    EXPECT_EQ(count("POST", "/v1/auth/logout"), 1);
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    EXPECT_FALSE(secrets->read(Secret::devicePrivateKey).has_value());
    EXPECT_FALSE(secrets->read(Secret::deviceConfigToken).has_value());
    EXPECT_TRUE(secrets->read(Secret::deviceID).has_value());

    secrets->failingDeletes.clear();
    signIn();
    await(model->startSession());
    EXPECT_EQ(model->deviceID(), registered);
    EXPECT_EQ(count("POST", "/v1/devices"), 2);
}

} // namespace
} // namespace corvane::test
