/*
 * Checks what one poll of the tunnel does to the model: which reports move its connection state,
 * which start a check of the public exit address, and when a configuration is sent again. A test
 * seeds the model, scripts the tunnel through `tunnel->reported` and the service through `server`,
 * then awaits a poll or starts the exit check itself. The intervals are measured on the fixture's
 * clock, which the tests advance themselves. Tunnel commands are queued, so a test drains them
 * before it reads `tunnel->calls`.
 */
#include "TunnelModelFixture.h"

#include "AccountService.h"
#include "AwaitTask.h"
#include "LogCapture.h"
#include "SignalRecorder.h"

#include "Notifications/NotificationsModel.h"
#include "Protection/ProtectionModel.h"
#include "SmartLocation/SmartLocationModel.h"

#include <QTest>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

class StatusPolling : public TunnelModelTest {
protected:
    StatusPolling() {
        // The exit check is told `exitIP` by default, so whether it finds a match depends on the
        // target and dedicated IPs a test seeds.
        server.on("GET", QStringLiteral("/v1/ip"),
                  data(200, QJsonObject{{"ip", exitIP}, {"protected", true}}));
    }
    // The count runs over the whole test, so a test with several cases compares it with a count
    // taken before the poll.
    qsizetype exitChecks() const { return server.requests("GET", QStringLiteral("/v1/ip")).size(); }
};

// One fixed start time, so that a seeded, a reported and an expected connected state compare
// equal.
const QDateTime since(QDate(2026, 5, 1), QTime(7, 30), Qt::UTC);

// Without `exit` the status names no exit address, which leaves the model nothing to compare with
// the requested one.
TunnelStatus reporting(ConnectionState state, std::optional<QString> exit = std::nullopt) {
    TunnelStatus status;
    status.state = std::move(state);
    status.exitIP = std::move(exit);
    return status;
}

// `machine` is the state seeded before the poll, `reported` the tunnel's answer, `expected` the
// model's state afterwards. `checksExit` says whether the poll must also send one exit check.
struct AdoptionCase {
    const char* name;
    ConnectionState machine;
    ConnectionState reported;
    ConnectionState expected;
    bool checksExit;
};

TEST_F(StatusPolling, TheTunnelsStatusMovesTheMachineByTheRules) {
    // Reaching connected from connecting or reconnecting starts an exit check; staying connected
    // does not. A report of reconnecting moves a connected machine, but not one that is still
    // connecting for the first time.
    const QList<AdoptionCase> cases = {
        {"connected stays", ConnectionState::connected(since), ConnectionState::connected(since),
         ConnectionState::connected(since), false},
        {"handshakes missed", ConnectionState::connected(since), ConnectionState::reconnecting(),
         ConnectionState::reconnecting(), false},
        {"first handshake", ConnectionState::connecting(), ConnectionState::connected(since),
         ConnectionState::connected(since), true},
        {"recovered", ConnectionState::reconnecting(), ConnectionState::connected(since),
         ConnectionState::connected(since), true},
        {"reconnecting while connecting", ConnectionState::connecting(), ConnectionState::reconnecting(),
         ConnectionState::connecting(), false},
        {"tunnel failed", ConnectionState::connected(since),
         ConnectionState::failed(FailureReason::noNetwork), ConnectionState::failed(FailureReason::noNetwork),
         false},
    };
    for (const AdoptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        seedAt(at("de-fra"), c.machine);
        const qsizetype checksBefore = exitChecks();
        tunnel->reported = reporting(c.reported);
        await(model->pollStatus());
        // The report is kept as it came even where the machine does not follow it: in
        // "reconnecting while connecting" the status says reconnecting while the connection state
        // stays connecting.
        EXPECT_EQ(model->tunnelStatus()->state, c.reported);
        EXPECT_EQ(model->connectionState(), c.expected);
        if (c.checksExit) {
            EXPECT_TRUE(eventually([&] { return exitChecks() == checksBefore + 1; }));
        } else {
            EXPECT_FALSE(model->exitCheckTask() && !model->exitCheckTask()->isCancelled() &&
                         exitChecks() > checksBefore);
        }
        // Ends this case's connection and runs its queued commands, so that none of them reaches
        // into the next case.
        model->disconnect();
        drainCommands();
    }
}

// The program polls every second of a session; a poll that finds nothing new tells nobody anything,
// and one that finds new counters tells only of the tunnel's status.
TEST_F(StatusPolling, AMinuteOfPollsThatFindNothingNewAnnouncesNothing) {
    const struct {
        const char* name;
        ConnectionState state;
    } cases[] = {
        {"connected", ConnectionState::connected(since)},
        {"not connected", ConnectionState::disconnected()},
        {"failed", ConnectionState::failed(FailureReason::serviceUnavailable)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seedAt(at("de-fra"), c.state);
        TunnelStatus status = reporting(c.state, exitIP);
        tunnel->reported = status;
        // The first poll takes the report in as news. The recorder is made only after it, so it
        // hears just the sixty polls that repeat the same report.
        await(model->pollStatus());
        SignalRecorder recorder{model.get(), &model->protection(), &model->smartLocation(),
                                &model->notifications()};
        for (int second = 0; second < 60; ++second) {
            clock.advance(1s);
            await(model->pollStatus());
        }
        EXPECT_TRUE(recorder.fired().isEmpty()) << recorder.fired().join(u' ').toStdString();
        EXPECT_EQ(model->connectionState(), c.state);
    }

    seedAt(at("de-fra"), ConnectionState::connected(since));
    TunnelStatus status = reporting(ConnectionState::connected(since), exitIP);
    tunnel->reported = status;
    await(model->pollStatus());
    SignalRecorder recorder{model.get()};
    // Only the byte counter differs from the last report. The list compared below must hold
    // exactly one signal, so a state change announced along with it would fail the test.
    status.bytesReceived = 4096;
    tunnel->reported = status;
    clock.advance(1s);
    await(model->pollStatus());
    EXPECT_EQ(recorder.fired(), QStringList{QStringLiteral("corvane::AppModel::tunnelStatusChanged")});
}

TEST_F(StatusPolling, ADownConnectionOnlyTicks) {
    seedAt(at("de-fra"));
    tunnel->reported = reporting(ConnectionState::connected(since));
    await(model->pollStatus());
    // The tunnel has a connected report ready, but with the machine disconnected the poll never
    // asks for it.
    EXPECT_EQ(tunnel->statusRequests, 0);
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
}

TEST_F(StatusPolling, AStatusReadWhileAConnectSwitchesTheTunnelIsNotShown) {
    seedAt(at("de-fra"), ConnectionState::connected(since));
    // With the configuration request held, the switch cannot finish, so the poll falls in the
    // middle of the restart.
    server.hold("POST", configPath);
    model->select(at("ng-lag")); // restarts: the old tunnel's status is not the new one's
    ASSERT_TRUE(model->restartingTunnel());
    tunnel->reported = reporting(ConnectionState::connected(since));
    await(model->pollStatus());
    EXPECT_EQ(tunnel->statusRequests, 0);
    EXPECT_FALSE(model->tunnelStatus());
    // The connect is ended before its held answer is let go, so the test doesn't leave a switch to
    // carry on.
    model->disconnect();
    server.release("POST", configPath);
}

TEST_F(StatusPolling, AStopTheExtensionRecordedEndsTheConnectionWithItsReason) {
    seedAt(at("de-fra"), ConnectionState::connected(since));
    tunnel->freeStop = FailureReason::dataAllowanceExhausted;
    await(model->pollStatus());
    EXPECT_EQ(model->connectionState(), ConnectionState::failed(FailureReason::dataAllowanceExhausted));
    EXPECT_TRUE(tunnel->calls.contains(QStringLiteral("stop")));
    // The recorded stop is enough: the poll ends the connection without asking for a status.
    EXPECT_EQ(tunnel->statusRequests, 0);
}

TEST_F(StatusPolling, AWrongExitIsCorrectedOnceInTenSeconds) {
    seedAt(at("de-fra"));
    model->connect();
    // The reported exit is judged against the requested configuration, so that must be there
    // before the first poll.
    ASSERT_TRUE(eventually([&] { return model->requestedConfig().has_value(); }));
    tunnel->calls.clear();
    tunnel->reported = reporting(ConnectionState::connected(since), QStringLiteral("198.51.100.99"));
    clock.advance(1s);
    await(model->pollStatus());
    // A marker set between the polls: it survives the second one, which comes 1 s after the resend
    // and so sends nothing.
    model->setExitCheck(ExitIP{.ip = QStringLiteral("198.51.100.99")});
    clock.advance(1s);
    await(model->pollStatus());
    drainCommands();
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("resend ") + exitIP});
    EXPECT_EQ(model->exitCheck(), ExitIP{.ip = QStringLiteral("198.51.100.99")});

    // Now 11 s after the first resend, so the exit, still wrong, is corrected a second time.
    clock.advance(10s);
    await(model->pollStatus());
    drainCommands();
    EXPECT_EQ(tunnel->calls.size(), 2);
    EXPECT_FALSE(model->exitCheck()); // cleared by the resend

    tunnel->calls.clear();
    tunnel->reported = reporting(ConnectionState::connected(since));
    // 20 s is past the ten-second limit, so the silence comes from the missing exit address and
    // not from the limit.
    clock.advance(20s);
    await(model->pollStatus());
    drainCommands();
    EXPECT_TRUE(tunnel->calls.isEmpty()); // no exit reported, nothing to correct
}

TEST_F(StatusPolling, AnExitOnAnOwnDedicatedIPIsCheckedThreeTimesThreeSecondsApart) {
    AppModel::Seed seed = registeredPaid();
    seed.state = ConnectionState::connected(since);
    // The target is the location, while the exit address belongs to the account's own dedicated
    // IP. That counts as a mismatch, so the check repeats, at 0, 3 and 6 s.
    seed.target = at("de-fra");
    DedicatedIP own = dedicatedIP("ip-1", "de-fra");
    own.address = exitIP;
    seed.dedicatedIPs = {own};
    model->seed(seed);
    LogCapture log;
    model->startExitCheck();
    ASSERT_TRUE(eventually([&] { return exitChecks() == 1 && model->exitCheck(); }));
    advanceWhenWaiting(3s);
    ASSERT_TRUE(eventually([&] { return exitChecks() == 2; }));
    advanceWhenWaiting(3s);
    ASSERT_TRUE(eventually([&] { return exitChecks() == 3; }));
    // The third mismatch ends the check: nothing waits for a fourth.
    EXPECT_FALSE(QTest::qWaitFor([&] { return clock.activeTimerCount() > 0; }, 500));
    EXPECT_EQ(exitChecks(), 3);
    for (const char* attempt : {"(attempt 1)", "(attempt 2)", "(attempt 3)"})
        EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QString::fromLatin1(attempt))) << attempt;
}

TEST_F(StatusPolling, AnExitCheckForADedicatedIPMatchesOnItsAddress) {
    AppModel::Seed seed = registeredPaid();
    seed.state = ConnectionState::connected(since);
    DedicatedIP own = dedicatedIP("ip-1", "de-fra");
    own.address = exitIP;
    seed.dedicatedIPs = {own};
    // The same address as in the test before, but here the dedicated IP is itself the target, so
    // the first answer matches and no second check follows.
    seed.target = ConnectTarget::dedicatedIP(QStringLiteral("ip-1"), QStringLiteral("de-fra"));
    model->seed(seed);
    model->startExitCheck();
    ASSERT_TRUE(eventually([&] { return model->exitCheck().has_value(); }));
    clock.advance(3s);
    // The result is ignored on purpose: the wait only gives an unwanted second check time to
    // arrive before the count is read.
    eventually([&] { return exitChecks() > 1; });
    EXPECT_EQ(exitChecks(), 1);
}

TEST_F(StatusPolling, ChangingTheTargetEndsTheExitCheckWithoutShowingItsAnswer) {
    seedAt(at("de-fra"), ConnectionState::connected(since));
    model->setExitCheck(std::nullopt);
    server.hold("GET", QStringLiteral("/v1/ip"));
    model->startExitCheck();
    ASSERT_TRUE(eventually([&] { return exitChecks() == 1; }));
    // The target changes while the answer is still held, so the answer belongs to a target no
    // longer chosen and must not be shown.
    model->setTarget(at("ng-lag"));
    server.release("GET", QStringLiteral("/v1/ip"));
    eventually([&] { return model->exitCheck().has_value(); });
    EXPECT_FALSE(model->exitCheck());
}

TEST_F(StatusPolling, SimulatedUsageIsReportedForAFreeAccountAndEndsAnExhaustedOne) {
    AppModel::Seed seed = registeredPaid();
    seed.state = ConnectionState::connected(since);
    seed.target = at("gb-lon");
    seed.access = freeAccess();
    model->seed(seed);
    QJsonObject access = facadetest::accessDocument().object().value(QStringLiteral("data")).toObject();
    access.insert(QStringLiteral("freeTier"), true);
    access.insert(QStringLiteral("dataAllowance"),
                  QJsonObject{{"exhausted", true}, {"limitBytes", 1000}, {"usedBytes", 1000}});
    const QJsonDocument exhausted(QJsonObject{{"data", access}});
    server.on("POST", QStringLiteral("/v1/dev/simulated-usage"), noContent);
    // The access document fetched after the report says the allowance is used up, and that is what
    // ends the connection.
    server.on("GET", QStringLiteral("/v1/me/access"), ScriptedResponse::json(200, exhausted));
    TunnelStatus status = reporting(ConnectionState::connected(since));
    status.bytesReceived = 700;
    status.bytesSent = 300;
    await(model->reportSimulatedUsage(status));
    const auto reports = server.requests("POST", QStringLiteral("/v1/dev/simulated-usage"));
    ASSERT_EQ(reports.size(), 1);
    // Received and sent bytes are reported as one sum: 700 + 300 = 1000.
    EXPECT_EQ(reports[0].json().object().value(QStringLiteral("totalBytes")).toInteger(), 1000);
    ASSERT_TRUE(model->simulatedConnection());
    EXPECT_EQ(model->simulatedConnection()->since, since);

    // The allowance the service now reports is used up: the connection ends.
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
    EXPECT_TRUE(model->access()->dataAllowance->exhausted);

    // Within ten seconds nothing more is reported.
    model->seed(seed);
    await(model->reportSimulatedUsage(status));
    EXPECT_EQ(server.requests("POST", QStringLiteral("/v1/dev/simulated-usage")).size(), 1);
}

} // namespace
} // namespace corvane::test
