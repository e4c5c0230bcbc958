/*
 * Drives a seeded model through choosing a target, connecting, toggling and disconnecting, then
 * reads back its state and the commands that reached the scripted tunnel. State such as the target
 * or the connection changes within the call itself, while service requests and tunnel commands
 * finish later. Tests of the later part therefore poll with eventually() or empty the queue with
 * drainCommands() before they look at the recorded calls. The last tests cover what the model
 * offers for display: the data allowance, place titles, team members and the load error.
 */
#include "TunnelModelFixture.h"

#include "AccountService.h"
#include "AwaitTask.h"

#include "SmartLocation/SmartLocationModel.h"

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

class TargetSelection : public TunnelModelTest {};

// A fixed start time, so that the expected connected state can be built again for the comparison
// after a selection.
const QDateTime since(QDate(2026, 5, 1), QTime(7, 30), Qt::UTC);

// The paid seed is overridden with free access, which locks both a plain location and a dedicated
// IP, even though that IP is in the seeded list. The spy is created after seeding, so it counts
// only what the two selections announce.
TEST_F(TargetSelection, ALockedTargetChangesNothing) {
    AppModel::Seed seed = registeredPaid();
    seed.access = freeAccess();
    seed.target = at("gb-lon");
    seed.dedicatedIPs = {dedicatedIP("ip-1")};
    model->seed(seed);
    QSignalSpy targets(model.get(), &AppModel::targetChanged);
    model->select(at("de-fra"));
    model->select(ConnectTarget::dedicatedIP(QStringLiteral("ip-1"), QStringLiteral("gb-lon")));
    EXPECT_EQ(targets.size(), 0);
    EXPECT_EQ(model->target(), at("gb-lon"));
}

// Covers three cases in one model: another place while down, the same place while up, and another
// place while up. Only the last may reach the tunnel.
TEST_F(TargetSelection, SelectingWhileUpMovesTheTunnelOnceAndWhileDownOnlyStoresIt) {
    seedAt(at("de-fra"));
    model->select(at("ng-lag"));
    EXPECT_EQ(model->target(), at("ng-lag"));
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
    EXPECT_EQ(configRequests(), 0);

    seedAt(at("de-fra"), ConnectionState::connected(since));
    model->select(at("de-fra")); // the same place while up: nothing
    EXPECT_EQ(model->connectionState(), ConnectionState::connected(since));

    // The generation is read just before the move, since only the difference matters. A move that
    // disconnected and then connected as two separate steps would raise it by 2.
    const qint64 generation = model->tunnelGeneration();
    model->connect(std::optional<ConnectTarget>(at("ng-lag")));
    EXPECT_EQ(model->tunnelGeneration(), generation + 1); // one reconnect, not two
    EXPECT_TRUE(model->restartingTunnel());
    ASSERT_TRUE(eventually([&] { return model->requestedConfig().has_value(); }));
    // The list has been filling since the fixture was built and seeding again does not empty it.
    // The exact match therefore also shows that the earlier selections sent nothing, and that the
    // move goes out as a start without a stop before it.
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("start ng-lag")});
    EXPECT_FALSE(model->restartingTunnel());
}

TEST_F(TargetSelection, AnOnDemandLocationIsWarmedOnce) {
    AppModel::Seed seed = registeredPaid();
    seed.locations.append(place("jp-tyo", false, Location::Capacity::onDemand));
    model->seed(seed);
    // The warm request and the location list give the same starting state, so fetching the list
    // again cannot put the place back to on demand.
    QJsonObject warmed = facadetest::locationBody(QStringLiteral("jp-tyo"));
    warmed.insert(QStringLiteral("capacityState"), QStringLiteral("starting"));
    server.on("POST", QStringLiteral("/v1/locations/jp-tyo/warm"), data(202, warmed));
    server.on("GET", QStringLiteral("/v1/locations"), data(200, QJsonArray{warmed}));

    model->select(at("jp-tyo"));
    // Moving on at once must neither lose the pending answer for jp-tyo nor send a warm request
    // for de-fra.
    model->select(at("de-fra"));
    ASSERT_TRUE(eventually(
        [&] { return model->location(QStringLiteral("jp-tyo"))->capacity == Location::Capacity::starting; }));
    EXPECT_EQ(server.requests("POST", QStringLiteral("/v1/locations/jp-tyo/warm")).size(), 1);
    EXPECT_TRUE(server.requests("POST", QStringLiteral("/v1/locations/de-fra/warm")).isEmpty());
    // A starting location is watched until it is ready.
    EXPECT_TRUE(model->startingWatchTask());
}

// Reconnecting counts as up, so the first toggle takes the tunnel down rather than trying to
// connect again. Both new states are visible as soon as the call returns, without draining the
// queue.
TEST_F(TargetSelection, ToggleDisconnectsAnyUpStateAndConnectsADownOne) {
    seedAt(at("de-fra"), ConnectionState::reconnecting());
    model->toggleConnection();
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
    model->toggleConnection();
    EXPECT_EQ(model->connectionState(), ConnectionState::connecting());
}

TEST_F(TargetSelection, DisconnectClearsTheConnectionAndQueuesTheStop) {
    seedAt(at("de-fra"));
    model->connect();
    // Waiting for the configuration lets the start be recorded first. A disconnect right after
    // connect() could overtake it, and the call list below would then differ.
    ASSERT_TRUE(eventually([&] { return model->requestedConfig().has_value(); }));
    // Set by hand so that there is an exit check for the disconnect to clear.
    model->setExitCheck(ExitIP{.ip = exitIP});
    const qint64 generation = model->tunnelGeneration();
    model->disconnect();
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
    EXPECT_FALSE(model->tunnelStatus());
    EXPECT_FALSE(model->exitCheck());
    EXPECT_FALSE(model->requestedConfig());
    EXPECT_FALSE(model->connectedLocationCode());
    // The connect task is still there after the disconnect, but cancelled, so code holding it can
    // tell that it was called off.
    EXPECT_TRUE(model->connectTask()->isCancelled());
    EXPECT_EQ(model->tunnelGeneration(), generation + 1);
    // The model's state is already cleared here, but the stop is only queued. Without draining,
    // the list could still end at the start.
    drainCommands();
    EXPECT_EQ(tunnel->calls, (QStringList{QStringLiteral("start de-fra"), QStringLiteral("stop")}));
}

// Dismissing is more than a change of display: it also sends a stop to the tunnel, although the
// connection had already failed.
TEST_F(TargetSelection, DismissingAFailureLeavesItForDisconnected) {
    seedAt(at("de-fra"), ConnectionState::failed(FailureReason::noNetwork));
    model->dismissFailure();
    drainCommands();
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());
    EXPECT_EQ(tunnel->calls, QStringList{QStringLiteral("stop")});
}

// One row of the allowance table: the preference, the bytes allowed and used, and whether the
// allowance should be visible. A limit of 0 stands for no limit.
struct AllowanceCase {
    const char* name;
    bool hidden;
    qint64 limit;
    qint64 used;
    bool shown;
};

// The threshold is inclusive: with a limit of 100, 79 used stays hidden and 80 is shown. Without a
// limit there is no share to work out, and the allowance is shown despite the preference.
TEST_F(TargetSelection, TheAllowanceShowsOnceMostOfItIsUsedWhenUsageIsHidden) {
    const QList<AllowanceCase> cases = {
        {"shown when not hidden", false, 100, 10, true},
        {"hidden below 80 %", true, 100, 79, false},
        {"shown at 80 %", true, 100, 80, true},
        {"shown without a limit", true, 0, 0, true},
    };
    // The rows share one model and one preferences object, so each row sets both inputs again and
    // takes nothing from the row before.
    for (const AllowanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        preferences->setHideDataUsage(c.hidden);
        Access access = freeAccess();
        access.dataAllowance = DataAllowance{.limitBytes = c.limit, .usedBytes = c.used};
        model->setAccess(access);
        EXPECT_EQ(model->visibleAllowance().has_value(), c.shown);
    }
    // The preference is still as the last row left it, and that row showed an allowance. The empty
    // result therefore comes from the change to paid access alone.
    model->setAccess(paidAccess());
    EXPECT_FALSE(model->visibleAllowance());
}

TEST_F(TargetSelection, TitlesNameThePlaceOrFallBackToItsCode) {
    model->seed(registeredPaid());
    EXPECT_EQ(model->title(ConnectTarget::smart()), QStringLiteral("Smart location"));
    EXPECT_EQ(model->title(at("de-fra")), QStringLiteral("City de-fra, Country"));
    // A dedicated IP is titled by its location, not by its own id. As zz-gone has no name to show,
    // its code is used.
    EXPECT_EQ(model->title(ConnectTarget::dedicatedIP(QStringLiteral("ip-9"), QStringLiteral("zz-gone"))),
              QStringLiteral("zz-gone"));
}

TEST_F(TargetSelection, AFailedMemberListIsEmptyAndMarkedAndASuccessClearsTheMark) {
    Team team;
    team.id = QStringLiteral("t-1");
    // The answers are used up in order, so the first load must be awaited before the second
    // starts.
    server.sequence(
        "GET", QStringLiteral("/v1/teams/t-1/members"),
        {ScriptedResponse::problem(500, "teapot"),
         data(200, QJsonArray{facadetest::memberBody(QStringLiteral("m-1"), QStringLiteral("active"))})});
    await(model->loadMembers(team));
    // value() gives an empty list for a missing team too, so emptiness alone cannot tell a failure
    // from a team without members. The failed set makes that difference.
    EXPECT_TRUE(model->teamMembers().value(QStringLiteral("t-1")).isEmpty());
    EXPECT_TRUE(model->teamMembersFailed().contains(QStringLiteral("t-1")));
    await(model->loadMembers(team));
    EXPECT_EQ(model->teamMembers().value(QStringLiteral("t-1")).size(), 1);
    EXPECT_FALSE(model->teamMembersFailed().contains(QStringLiteral("t-1")));
}

TEST_F(TargetSelection, ClearingTheLoadErrorAnnouncesOnlyARealChange) {
    QSignalSpy errors(model.get(), &AppModel::loadErrorChanged);
    model->clearLoadError();
    model->setLoadError(QStringLiteral("x"));
    model->clearLoadError();
    // Three calls give two signals: the first clear finds nothing to remove and stays silent, then
    // setting and clearing announce one change each.
    EXPECT_EQ(errors.size(), 2);
    EXPECT_FALSE(model->loadError());
}

} // namespace
} // namespace corvane::test
