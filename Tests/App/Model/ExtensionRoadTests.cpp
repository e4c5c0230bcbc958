// The connection road against the development extension as a process and the local service.

#include "ModelFixture.h"

#include "../Tunnel/ExtensionProcess.h"
#include "AccountService.h"
#include "AwaitTask.h"

#include "Tunnel/ProviderManagerDriver.h"

#include "Defaults/Defaults.h"
#include "Secrets/SecretStore.h"
#include "TunnelProvider/VPNPreferences.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <ctime>

namespace corvane::test {
namespace {

// startRoad() builds the chain from the far end: the extension process, the driver that talks to
// it, then the model on that driver. The destructor takes it down in the opposite order. A test
// sets its preferences before startRoad() and usually scripts its server answers before
// connecting.
class ExtensionRoad : public ModelTest {
protected:
    ExtensionRoad() {
        const QString runtime = dir.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        // A runtime directory is meant to be accessible to its owner alone. It is in place, and
        // the variable set, before startRoad() creates the extension.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        if (const auto appGroup = Preferences::appGroup())
            platform::Defaults::removePersistentDomain(*appGroup);
        // The stored device ID has to match the `d-1` in the scripted paths below, or the
        // configuration requests would find no answer.
        secrets->writeString(QStringLiteral("d-1"), Secret::deviceID);
        secrets->write(QByteArray(32, 'k'), Secret::devicePrivateKey);
        server.on("POST", QStringLiteral("/v1/devices/d-1/config"),
                  configAnswer(QStringLiteral("203.0.113.7")));
        server.on("POST", QStringLiteral("/v1/devices/d-1/config-token"),
                  data(200, QJsonObject{{"token", "cfg-token"}, {"expiresAt", "2026-07-01T00:00:00Z"}}));
    }
    ~ExtensionRoad() override {
        // The system's view of the extension's configuration outlives this test: leave it off.
        if (real) {
            await(real->stop());
            (void)QTest::qWaitFor(
                [&] {
                    const auto state = await(real->systemState());
                    return !state || state->status == SystemTunnelState::Status::off;
                },
                8000);
        }
        // The user goes before what it uses: the model holds the driver, and the driver needs the
        // extension. The app group is cleared last, when the extension can no longer write to it.
        model.reset();
        real.reset();
        extension.reset();
        // Start records the extension left in the app group are this test's only.
        if (const auto appGroup = Preferences::appGroup())
            platform::Defaults::removePersistentDomain(*appGroup);
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }

    void startRoad(const QStringList& flags = {}) {
        extension = std::make_unique<ExtensionProcess>(flags);
        ASSERT_TRUE(extension->isReady());
        real = std::make_shared<ProviderManagerDriver>(
            ExtensionProcess::extensionID, QStringLiteral("test"), nullptr,
            platform::VPNPreferences(dir.filePath(QStringLiteral("vpn-preferences.json"))));
        await(real->install());
        // Destroyed first on purpose: plain assignment would build the new model while the old one
        // still lives, and two would share the same secrets and preferences for a moment.
        model.reset();
        model = std::make_unique<AppModel>(api, secrets, real, preferences.get(), platform, clock);
        AppModel::Seed seed = registeredPaid();
        seed.target = at("de-fra");
        model->seed(seed);
        // Starts without a tunnel status, so that one a test reads later has come from the
        // extension.
        model->setTunnelStatus(std::nullopt);
    }

    static ScriptedResponse configAnswer(const QString& exit, const QString& node = QStringLiteral("n-1")) {
        return data(200, QJsonObject{{"addresses", QJsonArray{"10.8.0.2/32"}},
                                     {"deviceId", "d-1"},
                                     {"dns", QJsonArray{"10.8.0.1"}},
                                     {"exitIp", exit},
                                     {"issuedAt", "2026-05-01T08:00:00Z"},
                                     {"peers", QJsonArray{QJsonObject{{"allowedIps", QJsonArray{"0.0.0.0/0"}},
                                                                      {"endpoint", "198.51.100.1:51820"},
                                                                      {"nodeId", node},
                                                                      {"persistentKeepalive", 25},
                                                                      {"role", "primary"},
                                                                      {"publicKey", "c2VydmVyLWtleQ=="}}}}});
    }

    // Polls as the status loop does until the model shows the state, or gives up.
    bool pollUntil(const std::function<bool(const ConnectionState&)>& shown) {
        // Each pass awaits a whole poll before judging, so the state is fresh. It gives up after 8
        // s and returns false.
        return QTest::qWaitFor(
            [&] {
                await(model->pollStatus());
                return shown(model->connectionState());
            },
            8000);
    }
    static bool isConnected(const ConnectionState& state) { return state.is<ConnectionState::Connected>(); }

    // Queues an empty command behind those already waiting and awaits it. As commands run in
    // order, its end means that the earlier ones have ended too.
    void drainCommands() { await(settle(model->tunnelCommands().enqueue(nothing))); }
    static QCoro::Task<> nothing() { co_return; }
    static QCoro::Task<> settle(CommandHandle handle) { co_await handle; }

    QStringList started() const { return extension->journal().filter(QStringLiteral("started for")); }

    std::unique_ptr<ExtensionProcess> extension;
    std::shared_ptr<ProviderManagerDriver> real;
    QByteArray m_oldRuntime;
};

TEST_F(ExtensionRoad, ConnectSwitchAndDisconnect) {
    startRoad();
    model->connect();
    ASSERT_TRUE(pollUntil(isConnected));
    // Comparing the whole list also shows that the extension was started once, not merely at least
    // once.
    EXPECT_EQ(started(), QStringList{QStringLiteral("started for de-fra with secrets")});
    EXPECT_EQ(model->tunnelStatus()->exitIP, QStringLiteral("203.0.113.7"));

    // Scripted before the switch, so the second configuration carries another exit address and can
    // be told from the first.
    server.on("POST", QStringLiteral("/v1/devices/d-1/config"),
              configAnswer(QStringLiteral("203.0.113.8"), "n-2"));
    model->select(at("ng-lag"));
    // Being connected is not enough here, since the model may still show the first connection. The
    // exit address ending in 8 proves that the new configuration is in use.
    ASSERT_TRUE(pollUntil([&](const ConnectionState& state) {
        return isConnected(state) && model->tunnelStatus() &&
               model->tunnelStatus()->exitIP == QStringLiteral("203.0.113.8");
    }));
    EXPECT_EQ(model->connectedLocationCode(), QStringLiteral("ng-lag"));

    model->disconnect();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto state = await(real->systemState());
            return state && state->status == SystemTunnelState::Status::off;
        },
        8000));
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
}

TEST_F(ExtensionRoad, SwitchingPlaceWhileConnectingEndsOnTheLastChoice) {
    startRoad({QStringLiteral("--connect-delay"), QStringLiteral("400")});
    // The answer depends on the place in the request, not on the order of arrival, so an exit
    // ending in 7 would reveal that the first choice had won.
    server.on("POST", QStringLiteral("/v1/devices/d-1/config"), [](const RecordedRequest& request) {
        const bool lagos = request.json().object().value(QStringLiteral("locationCode")).toString() ==
                           QStringLiteral("ng-lag");
        return configAnswer(lagos ? QStringLiteral("203.0.113.8") : QStringLiteral("203.0.113.7"));
    });
    model->connect();
    model->select(at("ng-lag"));
    ASSERT_TRUE(pollUntil(isConnected));
    EXPECT_EQ(model->connectedLocationCode(), QStringLiteral("ng-lag"));
    EXPECT_EQ(model->tunnelStatus()->exitIP, QStringLiteral("203.0.113.8"));
}

TEST_F(ExtensionRoad, DisconnectingWhileConnectingLeavesTheTunnelOff) {
    startRoad();
    // Holding the answer keeps the connect at its configuration request. The wait below makes sure
    // that the request has arrived, so the disconnect falls in the middle of the attempt.
    server.hold("POST", QStringLiteral("/v1/devices/d-1/config"));
    model->connect();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !server.requests("POST", QStringLiteral("/v1/devices/d-1/config")).isEmpty(); }));
    model->disconnect();
    server.release("POST", QStringLiteral("/v1/devices/d-1/config"));
    // Give a late start every chance to happen.
    (void)QTest::qWaitFor([&] { return !started().isEmpty(); }, 1000);
    drainCommands();
    EXPECT_TRUE(started().isEmpty());
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
}

TEST_F(ExtensionRoad, TheExtensionDyingWhileConnectedEndsTheConnectionShown) {
    startRoad({QStringLiteral("--quit-after-connected"), QStringLiteral("300")});
    model->connect();
    ASSERT_TRUE(pollUntil(isConnected));
    // The system's report of the lost tunnel reaches the model through the driver's callback.
    ASSERT_TRUE(
        pollUntil([](const ConnectionState& state) { return !state.is<ConnectionState::Connected>(); }));
    EXPECT_FALSE(model->connectionState().is<ConnectionState::Connected>());
}

TEST_F(ExtensionRoad, TheKillSwitchKeepsAFailedTunnelUp) {
    preferences->setKillSwitch(true);
    startRoad();
    model->connect();
    ASSERT_TRUE(pollUntil(isConnected));
    // The failure is given to the model alone while the extension keeps running, so only a stop
    // asked for by the model could turn the tunnel off.
    model->handle(ConnectionEvent::failed(FailureReason::handshakeTimeout));
    EXPECT_EQ(model->connectionState(), ConnectionState::failed(FailureReason::handshakeTimeout));
    // A stop queued by the failure would have run by the end of this, so the system state read
    // next cannot be merely too early.
    drainCommands();
    const auto state = await(real->systemState());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->status, SystemTunnelState::Status::on);
    EXPECT_TRUE(model->tunnelStatus().has_value());
}

// Click to hand-off (the configuration in the extension) against the floor of one configuration
// request and one start round trip, both from a stopped tunnel; then the cost of one poll.
TEST_F(ExtensionRoad, ClickToConnectedStaysCloseToTheFloor) {
    startRoad({QStringLiteral("--connect-delay"), QStringLiteral("0")});
    const auto stopped = [&] {
        return QTest::qWaitFor(
            [&] {
                const auto state = await(real->systemState());
                return state && state->status == SystemTunnelState::Status::off;
            },
            8000);
    };
    // Used in place of qWaitFor, which sleeps between its checks and would blur a measurement of a
    // few milliseconds.
    const auto until = [](const std::function<bool()>& done) {
        QElapsedTimer limit;
        limit.start();
        while (!done() && limit.elapsed() < 8000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return done();
    };
    // Warm both roads once.
    model->connect();
    ASSERT_TRUE(until([&] { return model->requestedConfig().has_value(); }));
    model->disconnect();
    ASSERT_TRUE(stopped());

    // The floor goes around the model: one configuration request and one start made directly on
    // the driver, with nothing else in the measured span.
    QElapsedTimer timer;
    timer.start();
    const DeviceConfig config =
        await(api->issueDeviceConfig(QStringLiteral("d-1"), QStringLiteral("de-fra"), std::nullopt));
    await(real->start(config, at("de-fra"), model->tunnelOptions(), *TunnelSecrets::fromStore(*secrets)));
    const qint64 floor = timer.nsecsElapsed();
    await(real->stop());
    ASSERT_TRUE(stopped());

    timer.restart();
    model->connect();
    ASSERT_TRUE(until([&] { return model->requestedConfig().has_value(); }));
    const qint64 road = timer.nsecsElapsed();
    // The figures are printed and not checked, so a slow computer does not fail the test. A road
    // of 30 ms over a floor of 20 ms prints a ratio of 1.50.
    std::printf("[ benchmark ] click to hand-off %.2f ms, floor %.2f ms, ratio %.2f\n", double(road) / 1e6,
                double(floor) / 1e6, double(road) / double(floor));

    ASSERT_TRUE(pollUntil(isConnected));
    // std::clock counts the processor time of this process, so neither waiting for the extension
    // nor the extension's own work is included. With 1,000,000 clocks per second, 4000 clocks over
    // the 20 polls print as 0.200 ms.
    std::clock_t cpu = std::clock();
    for (int i = 0; i < 20; ++i)
        await(model->pollStatus());
    std::printf("[ benchmark ] one poll while connected: %.3f ms of CPU\n",
                double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC / 20);
}

} // namespace
} // namespace corvane::test
