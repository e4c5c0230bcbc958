/*
 * Checks how the app model reacts to what reaches it from outside a connect command: connection
 * events, the system's view of the tunnel, the tunnel's own requests for a configuration, and
 * changed preferences. Most tests seed a shown state, feed in one such input and compare the
 * resulting state with the calls the tunnel recorded. Tunnel commands run from a queue, so tests
 * drain it before judging the calls, and a command still waiting there also decides whether a
 * system report counts.
 */
#include "TunnelModelFixture.h"

#include "AccountService.h"
#include "AwaitTask.h"

#include "Preferences/Preferences.h"
#include "TrustedNetworks/TrustedNetwork.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

class ConnectionEvents : public TunnelModelTest {};

// One hour before the 08:00 expected further down for a silent tunnel, so a start time taken from
// the tunnel can be told from one the model had to supply.
const QDateTime since(QDate(2026, 5, 1), QTime(7, 0), Qt::UTC);

struct KillSwitchCase {
    const char* name;
    bool killSwitch;
    ConnectionState from;
    FailureReason reason;
    bool stops;
};

TEST_F(ConnectionEvents, AFailureStopsTheTunnelUnlessTheKillSwitchHoldsAnUpConnection) {
    // The tunnel is held only if the switch is on, the connection was connected or reconnecting,
    // and the reason is handshakeTimeout or noNetwork. Changing any one of these gives a stop, as
    // the middle rows show. The last row has no stop for another reason: nothing was running.
    const QList<KillSwitchCase> cases = {
        {"held while connected", true, ConnectionState::connected(since), FailureReason::handshakeTimeout,
         false},
        {"held while reconnecting", true, ConnectionState::reconnecting(), FailureReason::noNetwork, false},
        {"not held without the switch", false, ConnectionState::connected(since),
         FailureReason::handshakeTimeout, true},
        {"not held for another reason", true, ConnectionState::connected(since),
         FailureReason::locationUnavailable, true},
        {"not held while connecting", true, ConnectionState::connecting(), FailureReason::handshakeTimeout,
         true},
        {"nothing to stop once down", false, ConnectionState::disconnected(), FailureReason::noNetwork,
         false},
    };
    for (const KillSwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        preferences->setKillSwitch(c.killSwitch);
        seedAt(at("de-fra"), c.from);
        tunnel->calls.clear();
        const qint64 generation = model->tunnelGeneration();
        model->handle(ConnectionEvent::failed(c.reason));
        drainCommands();
        // A held tunnel still shows the failure. Holding affects the tunnel and its status, not
        // the state on display.
        if (c.from.isActive()) {
            EXPECT_EQ(model->connectionState(), ConnectionState::failed(c.reason));
        }
        // Looks for the stop alone, because changing the kill switch preference can itself record
        // an apply.
        EXPECT_EQ(tunnel->calls.contains(QStringLiteral("stop")), c.stops);
        // The generation must change exactly when the tunnel is stopped, and a held tunnel keeps
        // its old one.
        EXPECT_EQ(model->tunnelGeneration() != generation, c.stops);
        if (!c.from.is<ConnectionState::Disconnected>()) {
            // The status goes away with a stopped tunnel and stays with a held one.
            EXPECT_EQ(model->tunnelStatus().has_value(), !c.stops);
        }
    }
}

TEST_F(ConnectionEvents, AnEventThatChangesNothingAnnouncesNothingAndDoesNothing) {
    seedAt(at("de-fra"));
    // Created after the seed, so changes announced by seeding aren't counted.
    QSignalSpy machine(model.get(), &AppModel::machineChanged);
    model->handle(ConnectionEvent::tick(clock.now()));
    drainCommands();
    EXPECT_EQ(machine.size(), 0);
    EXPECT_TRUE(tunnel->calls.isEmpty());
    EXPECT_FALSE(model->notifier().asked());
}

TEST_F(ConnectionEvents, OnlyTheFirstNoticeOfARunAsksForPermission) {
    // Set before the model is remade, so that the new model works with an app that isn't in the
    // foreground.
    platform.isAppActive = [] { return false; };
    remakeModel();
    seedAt(at("de-fra"), ConnectionState::connecting());
    model->handle(ConnectionEvent::firstHandshake(clock.now()));
    EXPECT_TRUE(model->notifier().asked());
    model->handle(ConnectionEvent::handshakesMissed());
    EXPECT_TRUE(model->notifier().droppedSince().has_value());

    preferences->setNotifications(false);
    // A new model starts with a notifier that hasn't asked yet. On the old one asked() would still
    // be true from the first half.
    remakeModel();
    seedAt(at("de-fra"), ConnectionState::connecting());
    model->handle(ConnectionEvent::firstHandshake(clock.now()));
    EXPECT_FALSE(model->notifier().asked());
}

// An empty system means that no tunnel configuration exists, and an empty reported means that the
// tunnel gave no status.
struct SyncCase {
    const char* name;
    ConnectionState shown;
    std::optional<SystemTunnelState> system;
    std::optional<TunnelStatus> reported;
    ConnectionState expected;
};

TunnelStatus reporting(ConnectionState state) {
    TunnelStatus status;
    status.state = std::move(state);
    status.exitIP = QStringLiteral("203.0.113.7");
    return status;
}

TEST_F(ConnectionEvents, TheModelFollowsATunnelStartedOrStoppedElsewhere) {
    using S = SystemTunnelState::Status;
    // While the model is connecting, its own attempt wins and the report changes nothing. A
    // connected model whose tunnel is off goes to reconnecting if on-demand is set, since the
    // system can bring it back, and otherwise to disconnected. A disconnected model adopts a
    // tunnel that is on: with the reported start time if there is one, with the current time if
    // the tunnel is silent, and not at all if it reports a failure.
    const QList<SyncCase> cases = {
        {"no configuration while connected", ConnectionState::connected(since), std::nullopt, std::nullopt,
         ConnectionState::disconnected()},
        {"no configuration while connecting", ConnectionState::connecting(), std::nullopt, std::nullopt,
         ConnectionState::connecting()},
        {"off with on-demand while connected", ConnectionState::connected(since),
         SystemTunnelState{S::off, true}, std::nullopt, ConnectionState::reconnecting()},
        {"off without on-demand while connected", ConnectionState::connected(since),
         SystemTunnelState{S::off, false}, std::nullopt, ConnectionState::disconnected()},
        {"on while disconnected, tunnel connected", ConnectionState::disconnected(),
         SystemTunnelState{S::on, false}, reporting(ConnectionState::connected(since)),
         ConnectionState::connected(since)},
        {"on while disconnected, tunnel failed", ConnectionState::disconnected(),
         SystemTunnelState{S::on, false}, reporting(ConnectionState::failed(FailureReason::handshakeTimeout)),
         ConnectionState::disconnected()},
        {"starting while disconnected, tunnel silent", ConnectionState::disconnected(),
         SystemTunnelState{S::starting, false}, std::nullopt, ConnectionState::connecting()},
        {"on while disconnected, tunnel silent", ConnectionState::disconnected(),
         SystemTunnelState{S::on, false}, std::nullopt,
         ConnectionState::connected(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC))},
        {"on while connecting", ConnectionState::connecting(), SystemTunnelState{S::on, false},
         reporting(ConnectionState::connected(since)), ConnectionState::connecting()},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        seedAt(at("de-fra"), c.shown);
        tunnel->system = c.system;
        tunnel->reported = c.reported;
        await(model->syncWithSystemTunnel());
        EXPECT_EQ(model->connectionState(), c.expected);
    }
}

TEST_F(ConnectionEvents, ASystemReportWhileATunnelCommandIsQueuedIsIgnored) {
    seedAt(at("de-fra"), ConnectionState::connected(since));
    tunnel->system = std::nullopt;
    // The same empty report turns a connected model into a disconnected one in the table above.
    // With a command still queued it may describe the time before that command, so it must not
    // count.
    model->pushSettings(false); // queued, not yet run
    await(model->syncWithSystemTunnel());
    EXPECT_EQ(model->connectionState(), ConnectionState::connected(since));
}

TEST_F(ConnectionEvents, AStartingLocationRequestWhileConnectedRenewsTheTokenAndReconnects) {
    seedAt(at("de-fra"), ConnectionState::connected(since));
    tunnel->needConfig = NeedConfigReason::locationStarting;
    tunnel->system = SystemTunnelState{SystemTunnelState::Status::on, false};
    await(model->handleConfigRequest());
    // Exactly one token renewal, made before the new configuration is handed over.
    EXPECT_EQ(server.requests("POST", QStringLiteral("/v1/devices/d-1/config-token")).size(), 1);
    ASSERT_TRUE(eventually([&] { return model->requestedConfig().has_value(); }));
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("start de-fra")});
}

TEST_F(ConnectionEvents, AConfigRequestBeforeTheModelIsReadyIsDropped) {
    seedAt(at("de-fra"), ConnectionState::connected(since));
    model->setPhase(AppModel::Phase::needsPermission);
    tunnel->needConfig = NeedConfigReason::failoverExhausted;
    await(model->handleConfigRequest());
    // The request is used up although nothing is done about it, so it can't be acted on later when
    // the model becomes ready.
    EXPECT_FALSE(tunnel->needConfig);
    EXPECT_TRUE(server.requests("POST", QStringLiteral("/v1/devices/d-1/config-token")).isEmpty());
}

TEST_F(ConnectionEvents, SettingsArePushedWithARestartOnlyForWhatTheTunnelMustRestartFor) {
    seedAt(at("de-fra"), ConnectionState::connected(since));
    TrustedNetwork home;
    home.ssid = QStringLiteral("Home");
    preferences->setTrustedNetworkList({home});
    // A changed preference reaches the tunnel some time later. The wait catches the first call,
    // and the drain after it lets any further one show up in the exact comparison.
    ASSERT_TRUE(eventually([&] { return !tunnel->calls.isEmpty(); }));
    drainCommands();
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("apply active")});
    EXPECT_EQ(tunnel->lastOptions->trustedNetworks, QList<QString>{QStringLiteral("Home")});

    tunnel->calls.clear();
    // Flipping the current value guarantees a real change whatever the default is.
    preferences->setKillSwitch(!preferences->killSwitch());
    ASSERT_TRUE(eventually([&] { return !tunnel->calls.isEmpty(); }));
    drainCommands();
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("apply restart active")});

    // Down: the restart flag goes along, but the driver has nothing running to restart.
    model->disconnect();
    // The stop has to be recorded before the list is cleared, or it would turn up among the calls
    // checked below.
    drainCommands();
    tunnel->calls.clear();
    preferences->setUseCorvaneDNS(!preferences->useCorvaneDNS());
    ASSERT_TRUE(eventually([&] { return !tunnel->calls.isEmpty(); }));
    drainCommands();
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("apply restart")});
}

TEST_F(ConnectionEvents, AnUpdatedDeviceReplacesItsEntryOnly) {
    AppModel::Seed seed = registeredPaid();
    seed.devices.devices.append(Device{.id = QStringLiteral("d-2"), .name = QStringLiteral("Phone")});
    model->seed(seed);
    // The update matches by id: d-1 is replaced in its position, the list stays at two entries and
    // d-2 keeps its name.
    model->deviceUpdated(Device{.id = QStringLiteral("d-1"), .name = QStringLiteral("Renamed")});
    ASSERT_EQ(model->devices().devices.size(), 2);
    EXPECT_EQ(model->devices().devices[0].name, QStringLiteral("Renamed"));
    EXPECT_EQ(model->devices().devices[1].name, QStringLiteral("Phone"));
    EXPECT_EQ(model->thisDevice()->name, QStringLiteral("Renamed"));
}

} // namespace
} // namespace corvane::test
