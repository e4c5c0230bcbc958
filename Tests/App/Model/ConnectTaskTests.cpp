/*
 * Drives the app model through connecting, moving and retrying against a scripted server, a tunnel
 * that records its calls, and a clock the tests advance by hand. A typical test seeds the model,
 * scripts the answer to the configuration POST, issues a command and waits with eventually() until
 * the outcome shows, because commands return before their work is done. The order of entries in
 * tunnel->calls tells what reached the driver, so drainCommands() runs first wherever a late
 * command could still add to it. Table tests that connect reuse one model, so every pass clears
 * the calls and seeds again.
 */
#include "TunnelModelFixture.h"

#include "AccountService.h"
#include "AwaitTask.h"

#include "Problems/APIProblem.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Tunnel/TunnelDriverError.h"

#include <QTest>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

class ConnectTask : public TunnelModelTest {};

TEST_F(ConnectTask, HandsTheIssuedConfigurationToTheTunnelAndShowsItConnecting) {
    seedAt(at("de-fra"));
    model->connect();
    ASSERT_TRUE(eventually([&] { return model->requestedConfig().has_value(); }));

    // Comparing the whole list, not just looking for the start, also rules out a second start or a
    // stray stop.
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("start de-fra")});
    const RecordedRequest request = server.requests("POST", configPath).constFirst();
    EXPECT_EQ(request.json().object().value(QStringLiteral("locationCode")).toString(),
              QStringLiteral("de-fra"));
    EXPECT_EQ(model->connectedLocationCode(), QStringLiteral("de-fra"));
    ASSERT_TRUE(model->tunnelStatus());
    // Handing over the configuration doesn't make the connection connected. The status exists from
    // this moment, already with the exit IP and a byte count of zero, but its state stays
    // connecting.
    EXPECT_EQ(model->tunnelStatus()->state, ConnectionState::connecting());
    EXPECT_EQ(model->tunnelStatus()->exitIP, exitIP);
    EXPECT_EQ(model->tunnelStatus()->bytesReceived, 0u);
    EXPECT_FALSE(model->restartingTunnel());
    EXPECT_EQ(model->connectionState(), ConnectionState::connecting());
    EXPECT_EQ(preferences->lastTarget(), at("de-fra"));
}

TEST_F(ConnectTask, ADedicatedIPAsksForThatAddressAtItsLocation) {
    AppModel::Seed seed = registeredPaid();
    seed.dedicatedIPs = {dedicatedIP("ip-1", "gb-lon")};
    // The target holds both the address id and its location, and the request must pass on both:
    // "ip-1" as dedicatedIpId next to "gb-lon" as locationCode.
    seed.target = ConnectTarget::dedicatedIP(QStringLiteral("ip-1"), QStringLiteral("gb-lon"));
    model->seed(seed);
    model->connect();
    ASSERT_TRUE(eventually([&] { return model->requestedConfig().has_value(); }));
    const QJsonObject body = server.requests("POST", configPath).constFirst().json().object();
    EXPECT_EQ(body.value(QStringLiteral("locationCode")).toString(), QStringLiteral("gb-lon"));
    EXPECT_EQ(body.value(QStringLiteral("dedicatedIpId")).toString(), QStringLiteral("ip-1"));
}

// A connect can be refused at two stages. Either the server's answer is a problem and startError
// is null, or the server answers with a good configuration and the driver throws startError when
// it is asked to start.
struct RefusalCase {
    const char* name;
    ScriptedResponse answer;
    std::exception_ptr startError;
    FailureReason reason;
};

TEST_F(ConnectTask, ARefusedConnectFailsWithTheMappedReasonAndStopsTheTunnel) {
    // A problem code the app has no mapping for, here "teapot" with status 500, must end as
    // serviceUnavailable. Driver errors go through a mapping of their own, so extensionFailed(1)
    // shows up as extensionNotApproved.
    const QList<RefusalCase> cases = {
        {"device removed", problem(404, "not_found"), nullptr, FailureReason::deviceRemoved},
        {"plan expired", problem(402, "plan_expired"), nullptr, FailureReason::planExpired},
        {"free pool full", problem(503, "free_pool_full"), nullptr, FailureReason::freePoolFull},
        {"unknown problem", problem(500, "teapot"), nullptr, FailureReason::serviceUnavailable},
        {"permission denied", configAnswer(),
         std::make_exception_ptr(TunnelDriverError::vpnPermissionDenied()),
         FailureReason::vpnPermissionDenied},
        {"extension failed", configAnswer(), std::make_exception_ptr(TunnelDriverError::extensionFailed(1)),
         FailureReason::extensionNotApproved},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", configPath, c.answer);
        // Assigned on every pass, null included, so that no case inherits the start error of the
        // one before it.
        tunnel->startError = c.startError;
        tunnel->calls.clear();
        seedAt(at("de-fra"));
        model->connect();
        ASSERT_TRUE(eventually([&] { return model->connectionState().is<ConnectionState::Failed>(); }));
        EXPECT_EQ(model->connectionState(), ConnectionState::failed(c.reason));
        // The failed state can show before the stop has run. Draining first also matters because
        // constLast() needs a list that isn't empty.
        drainCommands();
        // A failed connect tears the tunnel down; nothing else was recorded for it.
        EXPECT_EQ(tunnel->calls.constLast(), QStringLiteral("stop"));
        EXPECT_FALSE(model->requestedConfig());
        EXPECT_FALSE(model->restartingTunnel());
    }
}

// Moving a running connection to another place that the service can't configure right now leaves
// the connection where it was, says the move failed, and tries the same move again on request; a
// refusal that concerns the account still ends the connection.
TEST_F(ConnectTask, AMoveThatCantGetItsConfigurationKeepsTheRunningConnection) {
    // Ten minutes before the test clock's present, so a connection that was dropped and stamped
    // anew with the current time would not compare equal to connected(since).
    const QDateTime since = clock.now().addSecs(-600);
    const struct {
        const char* name;
        ScriptedResponse answer;
        // Each row sets exactly one of the two optionals. The loop branches on moveFails and
        // dereferences ends in the other branch, so a new row must keep to this.
        std::optional<FailureReason> moveFails; // the connection stays
        std::optional<FailureReason> ends;      // the connection ends
    } cases[] = {
        {"service failure", problem(500, "teapot"), FailureReason::serviceUnavailable, std::nullopt},
        {"service unavailable", problem(503, "unavailable"), FailureReason::serviceUnavailable, std::nullopt},
        {"plan expired", problem(402, "plan_expired"), std::nullopt, FailureReason::planExpired},
        {"device removed", problem(404, "not_found"), std::nullopt, FailureReason::deviceRemoved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seedAt(at("de-fra"), ConnectionState::connected(since));
        tunnel->calls.clear();
        server.on("POST", configPath, c.answer);
        // Counting from here keeps the wait below independent of requests made by earlier cases,
        // including the extra one that a successful retry sends.
        const qsizetype before = configRequests();

        model->select(at("ng-lag"));
        // The request count must be exactly one more, so a move that asked twice on its own would
        // time out here.
        ASSERT_TRUE(eventually([&] { return configRequests() == before + 1 && !model->restartingTunnel(); }));
        // Either outcome ends this wait: a recorded switch failure if the connection stays, or an
        // inactive state if it ends. The branch below then checks that it was the right one for
        // the row.
        ASSERT_TRUE(
            eventually([&] { return model->switchFailure() || !model->connectionState().isActive(); }));
        drainCommands();

        if (c.moveFails) {
            EXPECT_EQ(model->connectionState(), ConnectionState::connected(since));
            EXPECT_EQ(model->target(), at("de-fra"));
            // After the failed move target() is back at de-fra, while the failure remembers
            // ng-lag. That is the place the argument-less retrySwitch() below has to start.
            EXPECT_EQ(model->switchFailure(), (AppModel::SwitchFailure{*c.moveFails, at("ng-lag")}));
            // The running tunnel must not be touched at all, not even by a stop followed by a
            // fresh start.
            EXPECT_TRUE(tunnel->calls.isEmpty()) << tunnel->calls.join(", ").toStdString();

            server.on("POST", configPath, configAnswer());
            model->retrySwitch();
            ASSERT_TRUE(eventually([&] { return tunnel->calls.contains(QStringLiteral("start ng-lag")); }));
            EXPECT_EQ(model->target(), at("ng-lag"));
            EXPECT_FALSE(model->switchFailure());
        } else {
            EXPECT_EQ(model->connectionState(), ConnectionState::failed(*c.ends));
            // value(0) gives an empty string when nothing was recorded, so a missing stop fails
            // the comparison instead of reading past the end of the list.
            EXPECT_EQ(tunnel->calls.value(0), QStringLiteral("stop"));
            EXPECT_FALSE(model->switchFailure());
        }
        // Both branches end here, so that the next pass doesn't find commands of this one still
        // queued when it clears the calls.
        model->disconnect();
        drainCommands();
    }
}

TEST_F(ConnectTask, WithoutADeviceKeyNothingIsHandedOver) {
    secrets->remove(Secret::devicePrivateKey);
    seedAt(at("de-fra"));
    model->connect();
    ASSERT_TRUE(eventually([&] { return model->connectionState().is<ConnectionState::Failed>(); }));
    EXPECT_EQ(model->connectionState(), ConnectionState::failed(FailureReason::tunnelStartFailed));
    // Only the start is ruled out, since a failed connect may still record a stop.
    EXPECT_FALSE(tunnel->calls.contains(QStringLiteral("start de-fra")));
}

TEST_F(ConnectTask, AStartingLocationIsAskedForAgainUntilItIsReady) {
    server.sequence("POST", configPath, {problem(503, "location_starting"), configAnswer()});
    seedAt(at("de-fra"));
    model->connect();
    // connecting() with a cold start is a different value from plain connecting(), and that is
    // what this wait detects. The request count is needed too, because a state from before the
    // attempt also differs from connecting().
    ASSERT_TRUE(eventually(
        [&] { return configRequests() == 1 && model->connectionState() != ConnectionState::connecting(); }));
    EXPECT_EQ(model->connectionState(),
              ConnectionState::connecting(ConnectionState::ColdStart{QStringLiteral("Country"), 90}));
    EXPECT_TRUE(tunnel->calls.isEmpty());

    // The next attempt hangs on a timer of the test clock, so the second request can't go out
    // until that clock moves on by five seconds.
    advanceWhenWaiting(5s);
    ASSERT_TRUE(eventually([&] { return model->requestedConfig().has_value(); }));
    EXPECT_EQ(configRequests(), 2);
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("start de-fra")});
}

TEST_F(ConnectTask, AStartingPlaceMissingFromTheListIsCalledLocationWithTheServicesEstimate) {
    server.on("POST", configPath, problem(503, "location_starting", 40));
    seedAt(at("zz-new"));
    model->connect();
    // This relies on connect() having moved the state to connecting() before it returns. If the
    // state were still disconnected, the wait would be over at once and the comparison below would
    // fail.
    ASSERT_TRUE(eventually([&] { return model->connectionState() != ConnectionState::connecting(); }));
    EXPECT_EQ(model->connectionState(),
              ConnectionState::connecting(ConnectionState::ColdStart{QStringLiteral("location"), 40}));
    model->disconnect();
}

TEST_F(ConnectTask, RetriesForAStartingLocationEndWithinTheBudget) {
    // The handler below writes to this list by reference, so no request may arrive after the test
    // returns. The disconnect at the end sees to that.
    QList<QDateTime> asked;
    server.on("POST", configPath, [&](const RecordedRequest&) {
        asked.append(clock.now());
        // The estimate of 600 seconds is far beyond the 180 allowed below, which shows that
        // neither the pace nor the end of the retries follows what the service says.
        return problem(503, "location_starting", 600);
    });
    const QDateTime began = clock.now();
    seedAt(at("de-fra"));
    model->connect();
    ASSERT_TRUE(eventually([&] { return asked.size() == 1; }));
    // Each answer is followed by one wait of five seconds, until the budget is spent.
    while (QTest::qWaitFor([&] { return clock.activeTimerCount() > 0; }, 1000))
        clock.advance(5s);
    // The loop above stops once no timer has appeared for a second of real time. With fewer than
    // two requests the spacing check below would pass without comparing anything.
    ASSERT_GE(asked.size(), 2);
    for (qsizetype i = 1; i < asked.size(); ++i)
        EXPECT_EQ(asked[i - 1].secsTo(asked[i]), 5);
    // The clock stands still until the first request, so requests fall at 0, 5, 10 and so on. The
    // last may come at 180, which allows 37 at most.
    EXPECT_LE(began.secsTo(asked.constLast()), 180);
    model->disconnect();
}

TEST_F(ConnectTask, DisconnectingWhileTheConfigurationIsOnItsWayStartsNothing) {
    // Holding the answer guarantees that the disconnect falls between the request and its answer.
    server.hold("POST", configPath);
    seedAt(at("de-fra"));
    model->connect();
    ASSERT_TRUE(eventually([&] { return configRequests() == 1; }));
    model->disconnect();
    server.release("POST", configPath);
    // Lets the stop be recorded first, so calls has one entry. The wait below looks for a second
    // one and, when all is well, runs out its full second.
    drainCommands();
    // The answer arrives after the stop: give it the chance to do harm.
    (void)QTest::qWaitFor([&] { return tunnel->calls.size() > 1; }, 1000);
    drainCommands();
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("stop")});
    EXPECT_FALSE(model->requestedConfig());
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
}

// Each of these answers would change the shown state if it were taken as the answer to the current
// attempt.
struct LateAnswer {
    const char* name;
    ScriptedResponse answer;
};

// The first attempt's answer arrives after the person already chose another place.
TEST_F(ConnectTask, AnOvertakenAttemptsLateAnswerNeverFailsTheNewOne) {
    const QList<LateAnswer> cases = {
        {"refusal", problem(402, "plan_expired")},
        {"starting location", problem(503, "location_starting")},
        {"service failure", problem(500, "teapot")},
    };
    for (const LateAnswer& c : cases) {
        SCOPED_TRACE(c.name);
        tunnel->calls.clear();
        seedAt(at("de-fra"));
        const qsizetype before = configRequests();
        server.hold("POST", configPath);
        // The first request, for de-fra, gets c.answer and the second, for ng-lag, gets a good
        // configuration. The hold keeps the first answer back until the second request has gone
        // out.
        server.sequence("POST", configPath, {c.answer, configAnswer()});
        model->connect();
        ASSERT_TRUE(eventually([&] { return configRequests() == before + 1; }));
        model->select(at("ng-lag"));
        ASSERT_TRUE(eventually([&] { return configRequests() == before + 2; }));
        server.release("POST", configPath);
        ASSERT_TRUE(eventually([&] { return tunnel->calls.contains(QStringLiteral("start ng-lag")); }));
        drainCommands();
        // Plain connecting() also excludes a cold start, which is what the late
        // "location_starting" answer would show if it were applied to the new attempt.
        EXPECT_EQ(model->connectionState(), ConnectionState::connecting());
        EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("start ng-lag")});
        EXPECT_EQ(model->connectedLocationCode(), QStringLiteral("ng-lag"));
        model->disconnect();
        drainCommands();
    }
}

TEST_F(ConnectTask, ASmartTargetWithNothingToChooseFailsWithoutAskingForAConfiguration) {
    AppModel::Seed seed = registeredPaid();
    // The only place in the list is unavailable, so the choice fails before any request is made.
    seed.locations = {place("de-fra", false, Location::Capacity::unavailable)};
    seed.target = ConnectTarget::smart();
    model->seed(seed);
    model->connect();
    ASSERT_TRUE(eventually([&] { return model->connectionState().is<ConnectionState::Failed>(); }));
    EXPECT_EQ(model->connectionState(), ConnectionState::failed(FailureReason::locationUnavailable));
    EXPECT_EQ(configRequests(), 0);
}

TEST_F(ConnectTask, ASmartTargetConnectsToTheChosenPlace) {
    AppModel::Seed seed = registeredPaid();
    // gb-lon comes first in the list, so connecting to de-fra proves that the prepared choice was
    // used and not the list order.
    seed.locations = {place("gb-lon"), place("de-fra")};
    seed.target = ConnectTarget::smart();
    model->seed(seed);
    // The choice is known ahead (a faster place taken up), so nothing is measured.
    model->smartLocation().setNextChoice(place("de-fra"));
    model->connect();
    ASSERT_TRUE(eventually([&] { return model->requestedConfig().has_value(); }));
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("start de-fra")});
    EXPECT_EQ(model->connectedLocationCode(), QStringLiteral("de-fra"));
    // The chosen place is reported as the connected location, but the target stays smart and isn't
    // replaced by de-fra.
    EXPECT_EQ(model->target(), ConnectTarget::smart());
}

TEST_F(ConnectTask, OptionsFollowThePreferencesAndTheFreeTier) {
    preferences->setKillSwitch(true);
    preferences->setAutoConnect(true);
    seedAt(at("gb-lon"));
    EXPECT_TRUE(model->tunnelOptions().autoConnect);
    EXPECT_TRUE(model->tunnelOptions().onDemandAllowed);
    EXPECT_TRUE(model->tunnelOptions().killSwitch);
    // The auto-connect preference is still on. Free access overrides it in the options and rules
    // out on-demand as well.
    model->setAccess(freeAccess());
    EXPECT_FALSE(model->tunnelOptions().autoConnect);
    EXPECT_FALSE(model->tunnelOptions().onDemandAllowed);
    // Access that isn't known yet must not be treated like the free tier, so on-demand is allowed
    // again.
    model->setAccess(std::nullopt);
    EXPECT_TRUE(model->tunnelOptions().onDemandAllowed);
}

TEST_F(ConnectTask, TheRegistrationRetryExplainsWhatWentWrong) {
    struct Case {
        const char* name;
        ScriptedResponse answer;
        // Empty means that the expected text is put together from the title and message of
        // deviceLimit.
        QString text;
    };
    secrets->remove(Secret::deviceID);
    const QList<Case> cases = {
        {"mapped problem", problem(409, "device_limit"), QString()},
        {"unmapped problem", problem(409, "teapot"),
         QStringLiteral("This computer couldn't be added to your profile. Try again in a minute.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->seed(registeredPaid());
        // Comes after the seed, which describes a registered computer. The stored id was removed
        // before the loop, so neither place holds one when the retry starts.
        model->setDeviceID(std::nullopt);
        server.on("POST", QStringLiteral("/v1/devices"), c.answer);
        // A leftover message has to be replaced by the new explanation, neither kept nor merely
        // cleared.
        model->setLoadError(QStringLiteral("earlier"));
        await(model->retryDeviceRegistration());
        ASSERT_TRUE(model->loadError());
        if (!c.text.isEmpty()) {
            EXPECT_EQ(*model->loadError(), c.text);
        } else {
            EXPECT_EQ(*model->loadError(), title(FailureReason::deviceLimit) + QStringLiteral(". ") +
                                               message(FailureReason::deviceLimit));
        }
    }
}

TEST_F(ConnectTask, TheStartingWatchReloadsUntilNoLocationIsStarting) {
    AppModel::Seed seed = registeredPaid();
    seed.locations = {place("de-fra", false, Location::Capacity::starting)};
    model->seed(seed);
    QJsonObject starting = facadetest::locationBody(QStringLiteral("de-fra"));
    starting.insert(QStringLiteral("capacityState"), QStringLiteral("starting"));
    // A copy of the starting body. Inserting an existing key overwrites its value, so the two
    // bodies differ in capacityState alone.
    QJsonObject ready = starting;
    ready.insert(QStringLiteral("capacityState"), QStringLiteral("ready"));
    server.sequence("GET", QStringLiteral("/v1/locations"),
                    {data(200, QJsonArray{starting}), data(200, QJsonArray{ready})});

    model->watchStartingLocation();
    model->watchStartingLocation(); // one watch at a time
    ASSERT_TRUE(model->startingWatchTask());
    // The watch waits before its first reload, so nothing is requested until the clock has moved
    // five seconds.
    EXPECT_TRUE(server.requests("GET", QStringLiteral("/v1/locations")).isEmpty());
    advanceWhenWaiting(5s);
    ASSERT_TRUE(
        eventually([&] { return server.requests("GET", QStringLiteral("/v1/locations")).size() == 1; }));
    advanceWhenWaiting(5s);
    // The second answer lists the location as ready, and the watch then ends by itself.
    ASSERT_TRUE(eventually([&] { return !model->startingWatchTask(); }));
    // Two waits give two reloads. A second watch running alongside would have added requests of
    // its own.
    EXPECT_EQ(server.requests("GET", QStringLiteral("/v1/locations")).size(), 2);
    EXPECT_EQ(model->fetchedLocations().constFirst().capacity, Location::Capacity::ready);
}

} // namespace
} // namespace corvane::test
