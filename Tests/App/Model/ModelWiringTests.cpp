/*
 * Checks the links between the model and what surrounds it: preferences, driver callbacks,
 * connection events and the tunnel command queue. Driver callbacks are called directly or
 * triggered through the manual clock, and the effect is read from the model. Events passed to
 * handle() go through the connection machine, with the kill switch preference deciding whether a
 * lost connection is held or fails. The last test follows a failure to its side effects: the
 * generation, the queue, the tunnel status and the connect task.
 */
#include "ModelFixture.h"

#include "AwaitTask.h"

namespace corvane::test {
namespace {

class ModelWiring : public ModelTest {
protected:
    void seedIn(ConnectionState state) {
        AppModel::Seed seed = registeredPaid();
        // The state is moved into the seed, so the status below copies it from there and not from
        // the emptied parameter.
        seed.state = std::move(state);
        seed.target = at("gb-lon");
        seed.status.state = seed.state;
        model->seed(seed);
    }
};

TEST_F(ModelWiring, TheTargetStartsAsThePreferencesLastTarget) {
    EXPECT_FALSE(model->target());
    preferences->setLastTarget(at("de-fra"));
    // The last target is read when a model is built, so the saved value shows in the remade one.
    remakeModel();
    EXPECT_EQ(model->target(), at("de-fra"));
}

TEST_F(ModelWiring, ApprovalRequestsOfTheDriverAnnounceOnce) {
    QSignalSpy approval(model.get(), &AppModel::awaitingApprovalChanged);
    // Calling an empty callback would throw, so the test stops here if the model has not installed
    // one.
    ASSERT_TRUE(driver->onNeedsApproval());
    driver->onNeedsApproval()();
    driver->onNeedsApproval()();
    EXPECT_TRUE(model->awaitingApproval());
    EXPECT_EQ(approval.count(), 1);
}

TEST_F(ModelWiring, AFailedSimulatedStartFailsTheConnection) {
    settings->set(true, SimulatedDriver::failsKey);
    // The driver is made after the failure setting is stored, and the model after the driver, so
    // that the new model installs its callbacks on the driver that will fail.
    driver = std::make_shared<SimulatedDriver>(settings.get(), clock);
    remakeModel();
    seedIn(ConnectionState::connecting());

    await(driver->start(DeviceConfig{}, at("gb-lon"), TunnelOptions{}, TunnelSecrets{}));
    // Attached after seeding, so the seed's own change is not counted, and before the clock moves.
    QSignalSpy machine(model.get(), &AppModel::machineChanged);
    clock.advance(SimulatedDriver::failureDelay);
    // Starting returns without an error; the failure comes only once failureDelay has passed on
    // the manual clock. The wait runs the event loop for up to five real seconds until the machine
    // changes.
    ASSERT_TRUE(machine.wait(5000));

    EXPECT_EQ(model->connectionState(), ConnectionState::failed(FailureReason::tunnelStartFailed));
}

TEST_F(ModelWiring, AnyStartFailureReachesTheMachineAsTunnelStartFailed) {
    seedIn(ConnectionState::connected(clock.now()));
    // The text of the exception plays no part: whatever the driver reports becomes the same
    // failure reason.
    driver->onStartFailed()(std::make_exception_ptr(std::runtime_error("system error")));
    EXPECT_EQ(model->connectionState(), ConnectionState::failed(FailureReason::tunnelStartFailed));
}

TEST_F(ModelWiring, ADestroyedModelIsNotReachedByTheDriver) {
    model.reset();
    // The test still holds the driver after the model has gone. Empty callbacks mean that a late
    // driver event has no destroyed object to call.
    EXPECT_FALSE(driver->onNeedsApproval());
    EXPECT_FALSE(driver->onStartFailed());
    EXPECT_FALSE(driver->onSystemStateChange());
    EXPECT_FALSE(driver->onConfigRequested());
}

TEST_F(ModelWiring, TheProtectionContextDescribesThisDevice) {
    AppModel::Seed seed = registeredPaid();
    // Another device is put first in the list, so the context must find "d-1" by its id and cannot
    // pass by taking the first entry.
    seed.devices.devices.prepend(Device{.id = QStringLiteral("d-0"), .name = QStringLiteral("Phone")});
    seed.state = ConnectionState::connected(clock.now());
    seed.status.state = seed.state;
    seed.access = freeAccess();
    model->seed(seed);
    model->setSubscription(subscription("plus"));

    const ProtectionModel::Context context = model->protectionContext();
    EXPECT_EQ(context.deviceID, QStringLiteral("d-1"));
    ASSERT_TRUE(context.device);
    EXPECT_EQ(context.device->name, QStringLiteral("Laptop"));
    EXPECT_EQ(context.status, seed.status);
    EXPECT_TRUE(context.connected);
    EXPECT_TRUE(context.isFree);
    EXPECT_EQ(context.access, freeAccess());
    EXPECT_EQ(context.subscription, subscription("plus"));

    // No device in the list has this id, so the context has no device rather than a wrong one.
    model->setDeviceID(QStringLiteral("d-9"));
    model->setMachine(ConnectionMachine(ConnectionState::reconnecting()));
    EXPECT_FALSE(model->protectionContext().device);
    EXPECT_FALSE(model->protectionContext().connected);
}

TEST_F(ModelWiring, AnEventThatChangesNothingLeavesTheMachineUnannounced) {
    QSignalSpy machine(model.get(), &AppModel::machineChanged);
    // A tick while disconnected changes nothing, so it must not announce, queue a command or raise
    // the generation.
    model->handle(ConnectionEvent::tick(clock.now()));
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
    EXPECT_EQ(machine.count(), 0);
    EXPECT_EQ(model->tunnelGeneration(), 0);
    EXPECT_EQ(model->tunnelCommands().pending(), 0);
}

TEST_F(ModelWiring, TheKillSwitchFollowsIntoTheMachine) {
    seedIn(ConnectionState::reconnecting());
    preferences->setKillSwitch(true);
    // The event carries a time 60 seconds ahead while the clock itself stays put. With the kill
    // switch on, the machine is still reconnecting at that time.
    model->handle(ConnectionEvent::tick(clock.now().addSecs(60)));
    EXPECT_TRUE(model->machine().holdsWhileReconnecting);
    EXPECT_EQ(model->connectionState(), ConnectionState::reconnecting());

    preferences->setKillSwitch(false);
    // The same tick with the switch off ends in a handshake timeout. The changed preference takes
    // effect with this event, without a new model.
    model->handle(ConnectionEvent::tick(clock.now().addSecs(60)));
    EXPECT_EQ(model->connectionState(), ConnectionState::failed(FailureReason::handshakeTimeout));
}

struct FailureCase {
    const char* name;
    ConnectionState from;
    FailureReason reason;
    bool killSwitch;
    // Whether the failure is expected to take the tunnel down, which raises the counters checked
    // below by one.
    bool stops;
};

TEST_F(ModelWiring, AFailureStopsTheTunnelUnlessTheKillSwitchHoldsIt) {
    const QDateTime since = QDateTime(QDate(2026, 5, 1), QTime(7, 0), Qt::UTC);
    // In these rows the tunnel is held only when the switch is on, the state is connected or
    // reconnecting, and the reason is a lost handshake or network. A location that has gone stops
    // it despite the switch, and so does a lost handshake while still connecting. A state that has
    // already failed or is disconnected has nothing to stop.
    const QList<FailureCase> cases = {
        {"connected, lost handshakes, kill switch", ConnectionState::connected(since),
         FailureReason::handshakeTimeout, true, false},
        {"reconnecting, no network, kill switch", ConnectionState::reconnecting(), FailureReason::noNetwork,
         true, false},
        {"connected, lost handshakes, no kill switch", ConnectionState::connected(since),
         FailureReason::handshakeTimeout, false, true},
        {"connected, location gone, kill switch", ConnectionState::connected(since),
         FailureReason::locationUnavailable, true, true},
        {"connecting, lost handshakes, kill switch", ConnectionState::connecting(),
         FailureReason::handshakeTimeout, true, true},
        {"failed already", ConnectionState::failed(FailureReason::noNetwork), FailureReason::planExpired,
         false, false},
        {"disconnected", ConnectionState::disconnected(), FailureReason::planExpired, false, false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each row keeps the state and tasks of the previous one out of the
        // checks. The preferences are shared between rows, so the kill switch is set again each
        // time.
        remakeModel();
        seedIn(c.from);
        preferences->setKillSwitch(c.killSwitch);
        model->connect(); // a restart over an active state gives a running task to cancel
        const std::optional<ModelTask> task = model->connectTask();
        // Connecting may have moved the state on, so the machine and status are put back to the
        // row's starting state before the failure.
        model->setMachine(ConnectionMachine(c.from, clock.now()));
        model->setTunnelStatus(TunnelStatus{.state = c.from});
        // Read after connecting, whose own commands and generation steps then belong to the
        // baseline. For a stopping row, a generation of 1 here would have to become 2.
        const qint64 generation = model->tunnelGeneration();
        const qint64 pending = model->tunnelCommands().pending();

        model->handle(ConnectionEvent::failed(c.reason));

        EXPECT_FALSE(model->restartingTunnel());
        EXPECT_EQ(model->tunnelGeneration(), generation + (c.stops ? 1 : 0));
        EXPECT_EQ(model->tunnelCommands().pending(), pending + (c.stops ? 1 : 0));
        // A stop also drops the tunnel status; a held tunnel or one that was not running keeps it.
        EXPECT_EQ(model->tunnelStatus().has_value(), !c.stops);
        // Some starting states may give no connect task. Where there is one, it is cancelled
        // exactly when the tunnel is stopped.
        if (task) {
            EXPECT_EQ(task->isCancelled(), c.stops);
        }
    }
}

} // namespace
} // namespace corvane::test
