/*
 * Checks the model's own fixture calls: seeding a whole state, simulating a free tier or a missing
 * plan, and changing a status, access, approval or two-factor record in place. The tests put the
 * model into a known state, make one of these calls and compare the resulting properties with
 * literal expectations. Signal spies count announcements, so a repeated call that changes nothing
 * must stay silent. The manual clock stands still unless a test advances it, which lets expected
 * times be computed exactly.
 */
#include "ModelFixture.h"

namespace corvane::test {
namespace {

// 10 × 1024³ bytes, the limit that simulateFreeTier gives the allowance.
constexpr qint64 tenGiB = 10'737'418'240;

class ModelFixtures : public ModelTest {};

TEST_F(ModelFixtures, ASeedSetsTheWholeVisibleState) {
    AppModel::Seed seed = registeredPaid();
    seed.dedicatedIPs = {dedicatedIP("ip-1")};
    seed.teams = {Team{.id = QStringLiteral("t-1"), .role = Team::Role::admin}};
    seed.members = {{QStringLiteral("t-1"), {TeamMember{.id = QStringLiteral("m-1")}}}};
    seed.mfa = MfaOverview{.enabled = true, .recoveryCodesRemaining = 8};
    seed.sessions = {SignedInSession{.id = QStringLiteral("s-1")}};
    seed.state = ConnectionState::connected(clock.now().addSecs(-60));
    seed.target = at("gb-lon");
    // The connection state is held twice, in the seed and in its tunnel status, and the two are
    // kept equal here.
    seed.status.state = seed.state;
    seed.exitCheck = ExitIP{.ip = QStringLiteral("203.0.113.9"), .isProtected = true};

    // The spy is attached before the seed, so the single count is the step from launching to
    // ready.
    QSignalSpy phase(model.get(), &AppModel::phaseChanged);
    model->seed(seed);

    EXPECT_EQ(phase.count(), 1);
    EXPECT_EQ(model->phase(), AppModel::Phase::ready);
    EXPECT_EQ(model->user(), seed.user);
    EXPECT_EQ(model->deviceID(), seed.deviceID);
    EXPECT_EQ(model->devices(), seed.devices);
    EXPECT_EQ(model->fetchedLocations(), seed.locations);
    EXPECT_EQ(model->dedicatedIPs(), seed.dedicatedIPs);
    EXPECT_EQ(model->teams(), seed.teams);
    EXPECT_EQ(model->teamMembers(), seed.members);
    EXPECT_EQ(model->mfa(), seed.mfa);
    EXPECT_EQ(model->sessions(), seed.sessions);
    EXPECT_EQ(model->access(), seed.access);
    // The seed carries only a state; the model builds the machine from it at the current time. The
    // clock has not moved since, so the same construction here compares equal.
    EXPECT_EQ(model->machine(), ConnectionMachine(seed.state, clock.now()));
    EXPECT_EQ(model->target(), seed.target);
    EXPECT_EQ(model->tunnelStatus(), seed.status);
    EXPECT_EQ(model->exitCheck(), seed.exitCheck);

    model->seed(seed);
    EXPECT_EQ(phase.count(), 1) << "the same phase again announces nothing";
}

// The first two fields are the inputs of simulateFreeTier, the last two the results expected from
// them.
struct FreeTierCase {
    double fraction;
    bool resetting;
    qint64 used;
    bool exhausted;
};

TEST_F(ModelFixtures, TheFreeTierSimulationBuildsTheAllowanceFromTheFraction) {
    // Half of the limit is 5,368,709,120 bytes. The fraction 0.999999 truncates to 10,737,407,502,
    // which is 10,738 bytes under the limit, so it pins that nearly full is not yet exhausted.
    // Only 1.0 exhausts the allowance.
    const QList<FreeTierCase> cases = {
        {0.5, true, tenGiB / 2, false},
        {1.0, false, tenGiB, true},
        {0.0, false, 0, false},
        {0.999999, true, qint64(0.999999 * double(tenGiB)), false},
    };
    model->seed(registeredPaid());
    // Gives the first case a subscription to remove; without it the check at the end of the loop
    // would hold from the start.
    model->setSubscription(subscription("plus"));
    for (const FreeTierCase& c : cases) {
        SCOPED_TRACE(c.fraction);
        model->simulateFreeTier(c.resetting, c.fraction);
        ASSERT_TRUE(model->access());
        const Access& access = *model->access();
        ASSERT_TRUE(access.dataAllowance);
        EXPECT_EQ(access.dataAllowance->limitBytes, tenGiB);
        EXPECT_EQ(access.dataAllowance->usedBytes, c.used);
        EXPECT_EQ(access.dataAllowance->exhausted, c.exhausted);
        // Twelve days are 1,036,800 seconds, so from 1 May 08:00 the allowance resets on 13 May
        // 08:00 UTC. Without resetting there is no date at all.
        EXPECT_EQ(access.dataAllowance->resetsAt,
                  c.resetting ? std::optional(clock.now().addSecs(12 * 24 * 3600)) : std::nullopt);
        // Using up the allowance both deactivates the access and sets a connect problem, yet the
        // plan stays a free personal one.
        EXPECT_EQ(access.active, !c.exhausted);
        EXPECT_EQ(access.connectProblem,
                  c.exhausted ? std::optional(QStringLiteral("plan_expired")) : std::nullopt);
        EXPECT_TRUE(access.freeTier);
        EXPECT_EQ(access.planName, QStringLiteral("Free"));
        EXPECT_EQ(access.source, Access::Source::personalPlan);
        EXPECT_EQ(access.deviceLimit, 1);
        EXPECT_EQ(access.devicesUsed, 1);
        EXPECT_FALSE(model->subscription());
    }
}

TEST_F(ModelFixtures, TheFreeTierSimulationOpensOnlyTheFirstLocationAndFallsBackToIt) {
    model->seed(registeredPaid()); // gb-lon (free), de-fra, ng-lag
    // The first location is not free and the other two are, so position and flag disagree. The
    // result shows that the simulation goes by position and rewrites the flags: false, true, true
    // becomes true, false, false.
    QList<Location> reordered = {place("de-fra"), place("gb-lon", true), place("ng-lag", true)};
    model->setFetchedLocations(reordered);

    model->simulateFreeTier(false, 0.5);

    QList<bool> free;
    for (const Location& location : model->fetchedLocations())
        free.append(location.freeTier);
    EXPECT_EQ(free, (QList<bool>{true, false, false}));
    // The seed had no target, so this one comes from the simulation and is the newly opened first
    // location.
    EXPECT_EQ(model->target(), at("de-fra"));
}

TEST_F(ModelFixtures, TheFreeTierSimulationWithoutLocationsHasNoTarget) {
    // A target is set beforehand to show that the simulation clears it when there is no location
    // to fall back to.
    model->setTarget(at("gb-lon"));
    model->simulateFreeTier(true, 0.25);
    EXPECT_TRUE(model->fetchedLocations().isEmpty());
    EXPECT_EQ(model->target(), model->fallbackTarget());
    EXPECT_FALSE(model->target());
}

TEST_F(ModelFixtures, NoPlanEmptiesTheDevicesAndDisconnects) {
    AppModel::Seed seed = registeredPaid();
    seed.state = ConnectionState::connected(clock.now());
    model->seed(seed);
    // Separates the time of connecting, 08:00, from the time the plan goes, 08:05. The
    // disconnected machine is expected to be built with the later one.
    clock.advance(std::chrono::minutes(5));
    const Subscription lapsed = subscription("standard", Subscription::Status::expired);

    model->simulateNoPlan(lapsed);

    EXPECT_EQ(model->access(), (Access{.active = false, .source = Access::Source::none}));
    EXPECT_EQ(model->subscription(), lapsed);
    // The device limit drops to 0 as well, unlike a new model's empty list, which has a limit of
    // 5.
    EXPECT_EQ(model->devices(), (DeviceList{{}, 0, 0}));
    EXPECT_FALSE(model->deviceID());
    EXPECT_EQ(model->machine(), ConnectionMachine(ConnectionState::disconnected(), clock.now()));
    EXPECT_EQ(model->connectBlocker(), AppModel::ConnectBlocker::noPlan);
}

TEST_F(ModelFixtures, InPlaceFixturesDoNothingWithoutTheirRecordAndAnnounceOnlyWhatTheyChange) {
    QSignalSpy status(model.get(), &AppModel::tunnelStatusChanged);
    QSignalSpy access(model.get(), &AppModel::accessChanged);
    // There is no tunnel status or access yet, so neither call may create one or announce
    // anything.
    model->pauseStatus(15);
    model->setAdFilterAllowed(true);
    EXPECT_FALSE(model->tunnelStatus());
    EXPECT_FALSE(model->access());
    EXPECT_EQ(status.count(), 0);
    EXPECT_EQ(access.count(), 0);

    model->setTunnelStatus(TunnelStatus{});
    model->setAccess(paidAccess());
    // Setting the two records announced them; clearing the spies leaves only the in-place changes
    // to count.
    status.clear();
    access.clear();
    model->pauseStatus(15);
    model->pauseStatus(15);
    model->setAdFilterAllowed(false);
    model->setAdFilterAllowed(false);
    // Fifteen minutes from 08:00 is 08:15. The second pause computes the same moment because the
    // clock has not moved, and so it is no change.
    EXPECT_EQ(model->tunnelStatus()->pausedUntil, clock.now().addSecs(15 * 60));
    EXPECT_EQ(model->access()->adFilterAllowed, false);
    EXPECT_EQ(status.count(), 1) << "the same pause again changes nothing";
    EXPECT_EQ(access.count(), 1) << "the same permission again changes nothing";
}

TEST_F(ModelFixtures, ApprovalAndTwoFactorFixturesAnnounceOnlyChanges) {
    QSignalSpy approval(model.get(), &AppModel::awaitingApprovalChanged);
    QSignalSpy mfa(model.get(), &AppModel::mfaChanged);
    model->showAwaitingApproval();
    model->showAwaitingApproval();
    model->clearMfa();
    model->clearMfa();
    EXPECT_TRUE(model->awaitingApproval());
    EXPECT_EQ(approval.count(), 1);
    // clearMfa leaves an overview that says disabled, with no factors and no codes, rather than no
    // overview. The second call finds that same value and stays silent.
    EXPECT_EQ(model->mfa(), (MfaOverview{.enabled = false, .factors = {}, .recoveryCodesRemaining = 0}));
    EXPECT_EQ(mfa.count(), 1);
}

} // namespace
} // namespace corvane::test
