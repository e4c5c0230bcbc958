/*
 * Tests what stands between a press on connect and a tunnel attempt: the ordered rules that block
 * it, the state that connect() changes at once, and how a target leads to a location. Models are
 * filled through seeds or setters, without a server session. The tests then look at the connection
 * state, the tunnel generation, the connect task and the stored preferences right after the call,
 * without waiting for the task to finish. The generation goes up by one with each accepted
 * connect, so it shows whether an attempt was really started.
 */
#include "ModelFixture.h"

#include "SmartLocation/SmartLocationModel.h"

#include <functional>

namespace corvane::test {
namespace {

using Blocker = AppModel::ConnectBlocker;

class ConnectGates : public ModelTest {
protected:
    // Registered, paid and disconnected, aiming at a location.
    void seedReady(ConnectionState state = ConnectionState::disconnected()) {
        // The same state goes into the seed and into its tunnel status, so the two can't
        // contradict each other. The exit check is filled in so that a test can see connect()
        // clear it.
        AppModel::Seed seed = registeredPaid();
        seed.state = std::move(state);
        seed.target = at("de-fra");
        seed.status.state = seed.state;
        seed.exitCheck = ExitIP{.ip = QStringLiteral("203.0.113.9")};
        model->seed(seed);
    }
};

// An expected value of nullopt means that nothing blocks and connecting is allowed.
struct BlockerCase {
    const char* name;
    std::function<void(AppModel&)> arrange;
    std::optional<Blocker> expected;
};

// Works on a copy and hands it back through setAccess(), so the model sees the change as a new
// access. If none is loaded, it starts from a default one.
void changeAccess(AppModel& model, const std::function<void(Access&)>& change) {
    Access access = model.access().value_or(Access{});
    change(access);
    model.setAccess(access);
}

TEST_F(ConnectGates, TheFirstRuleThatAppliesGivesTheBlocker) {
    // The order of the rules shows where two apply at once: a used-up allowance wins over the
    // missing phone, and the phone over an inactive plan. Missing registration comes before a
    // missing target, and the check whether a location is included comes after a target has been
    // chosen.
    const QList<BlockerCase> cases = {
        {"allowance used before the phone",
         [](AppModel& m) {
             m.seed(registeredPaid());
             // 1.0 is an allowance used up completely, while the 0.5 in the next cases leaves
             // half. The access is changed afterwards, on top of the simulated free tier.
             m.simulateFreeTier(false, 1.0);
             changeAccess(m, [](Access& a) { a.phoneRequired = true; });
         },
         Blocker::allowanceUsed},
        {"phone required with allowance left",
         [](AppModel& m) {
             m.seed(registeredPaid());
             m.simulateFreeTier(false, 0.5);
             changeAccess(m, [](Access& a) { a.phoneRequired = true; });
         },
         Blocker::phoneRequired},
        {"phone before an inactive plan",
         [](AppModel& m) {
             m.seed(registeredPaid());
             m.simulateFreeTier(false, 0.5);
             changeAccess(m, [](Access& a) {
                 a.phoneRequired = true;
                 a.active = false;
             });
         },
         Blocker::phoneRequired},
        {"a paid account never needs the phone",
         [](AppModel& m) {
             AppModel::Seed seed = registeredPaid();
             // The flag is set here as well, but on a paid plan it has no effect.
             seed.access.phoneRequired = true;
             seed.target = at("de-fra");
             m.seed(seed);
         },
         std::nullopt},
        {"no plan", [](AppModel& m) { m.simulateNoPlan(std::nullopt); }, Blocker::noPlan},
        {"nothing loaded yet", [](AppModel&) {}, Blocker::notRegistered},
        {"unregistered at the device limit",
         [](AppModel& m) {
             m.setAccess(paidAccess());
             // Five devices of five: a new registration can't succeed, so the limit is named
             // instead of the missing registration.
             m.setDevices(DeviceList{{}, 5, 5});
         },
         Blocker::deviceLimit},
        {"unregistered with a limit of 0",
         [](AppModel& m) {
             m.setAccess(paidAccess());
             // Here 0 of 0 would also pass a plain "used >= limit" test. A limit of 0 doesn't
             // count as reached, so the missing registration is reported.
             m.setDevices(DeviceList{{}, 0, 0});
         },
         Blocker::notRegistered},
        {"registered without a target", [](AppModel& m) { m.seed(registeredPaid()); }, Blocker::noTarget},
        {"registered without a target or a usable location but with a dedicated IP",
         [](AppModel& m) {
             // The only location is under maintenance and the dedicated IP has failed, yet the
             // answer is noTarget. Having a dedicated IP at all is enough to keep noLocations
             // away, as the next case shows by leaving it out.
             AppModel::Seed seed = registeredPaid();
             seed.locations = {
                 place("gb-lon", false, Location::Capacity::ready, Location::Status::maintenance)};
             seed.dedicatedIPs = {dedicatedIP("ip-1", "gb-lon", DedicatedIP::Status::failed)};
             m.seed(seed);
         },
         Blocker::noTarget},
        {"registered with nothing to connect to",
         [](AppModel& m) {
             AppModel::Seed seed = registeredPaid();
             seed.locations = {place("gb-lon", false, Location::Capacity::unavailable)};
             m.seed(seed);
         },
         Blocker::noLocations},
        {"a dedicated IP on the free tier",
         [](AppModel& m) {
             // A dedicated IP is refused on the free tier although its location, gb-lon, is
             // accepted below as an ordinary target.
             AppModel::Seed seed = registeredPaid();
             seed.access = freeAccess();
             seed.target = ConnectTarget::dedicatedIP(QStringLiteral("ip-1"), QStringLiteral("gb-lon"));
             m.seed(seed);
         },
         Blocker::locationNotIncluded},
        {"a paid location on the free tier",
         [](AppModel& m) {
             AppModel::Seed seed = registeredPaid();
             seed.access = freeAccess();
             seed.target = at("de-fra");
             m.seed(seed);
         },
         Blocker::locationNotIncluded},
        {"a free location on the free tier",
         [](AppModel& m) {
             AppModel::Seed seed = registeredPaid();
             seed.access = freeAccess();
             seed.target = at("gb-lon");
             m.seed(seed);
         },
         std::nullopt},
        {"registered with a target before access loads",
         [](AppModel& m) {
             // Without a loaded access there is nothing to judge the target by, so it is let
             // through, even though ip-9 is in no list.
             m.setDeviceID(QStringLiteral("d-1"));
             m.setTarget(ConnectTarget::dedicatedIP(QStringLiteral("ip-9"), QStringLiteral("gb-lon")));
         },
         std::nullopt},
    };
    for (const BlockerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case, because the arrangements set only what they need. "Nothing
        // loaded yet" sets nothing and would otherwise inherit the case before it.
        remakeModel();
        c.arrange(*model);
        EXPECT_EQ(model->connectBlocker(), c.expected);
    }
}

TEST_F(ConnectGates, ABlockedConnectChangesNothing) {
    model->simulateNoPlan(std::nullopt);
    model->setTarget(at("de-fra"));
    // Created after the setup, so it records only what connect() itself causes.
    QSignalSpy machine(model.get(), &AppModel::machineChanged);

    model->connect();

    EXPECT_EQ(machine.count(), 0);
    EXPECT_EQ(model->tunnelGeneration(), 0);
    EXPECT_FALSE(model->connectTask());
    // The preferences stay untouched too, so a refused target isn't offered later as the last or a
    // recent one.
    EXPECT_FALSE(preferences->lastTarget());
    EXPECT_TRUE(preferences->recents().isEmpty());
}

TEST_F(ConnectGates, AConnectFromDisconnectedStartsConnectingAndRemembersTheTarget) {
    seedReady();
    model->connect();

    // These checks follow the call directly, so the new state, the generation and the stored
    // target have to be in place before the task has done any of its work.
    EXPECT_EQ(model->connectionState(), ConnectionState::connecting());
    EXPECT_EQ(model->tunnelGeneration(), 1);
    EXPECT_FALSE(model->restartingTunnel());
    EXPECT_TRUE(model->tunnelStatus()) << "a status is only dropped when a running tunnel is replaced";
    EXPECT_FALSE(model->exitCheck());
    ASSERT_TRUE(model->connectTask());
    EXPECT_FALSE(model->connectTask()->isCancelled());
    EXPECT_EQ(preferences->lastTarget(), at("de-fra"));
    EXPECT_EQ(preferences->recents(), (QList<ConnectTarget>{at("de-fra")}));
}

TEST_F(ConnectGates, AConnectOverARunningTunnelReplacesIt) {
    seedReady(ConnectionState::connected(clock.now()));
    model->connect();
    // This copy shares its cancellation with the model's task. That makes it possible to see the
    // first task cancelled after the model has put another in its place.
    const ModelTask first = *model->connectTask();
    EXPECT_TRUE(model->restartingTunnel());
    EXPECT_FALSE(model->tunnelStatus());
    EXPECT_FALSE(model->exitCheck());
    EXPECT_EQ(model->connectionState(), ConnectionState::connecting());

    // Connecting again: the state stays, the earlier task is cancelled and replaced.
    const QDateTime entered = *model->machine().enteredAt();
    // Three seconds pass so that entering the connecting state afresh would show as a later
    // enteredAt. The time has to stay that of the first connect.
    clock.advance(std::chrono::seconds(3));
    model->connect();
    EXPECT_TRUE(first.isCancelled());
    EXPECT_FALSE(model->connectTask()->isCancelled());
    EXPECT_EQ(model->connectionState(), ConnectionState::connecting());
    EXPECT_EQ(model->machine().enteredAt(), entered);
    EXPECT_EQ(model->tunnelGeneration(), 2);
}

TEST_F(ConnectGates, TargetsLeadToTheirLocations) {
    AppModel::Seed seed = registeredPaid();
    // The location has a different capacity for each tier: starting for paid accounts and ready
    // for free ones. The same lookup can then show which of the two views it used.
    Location starting = place("ng-lag", true, Location::Capacity::starting);
    starting.freeCapacity = Location::Capacity::ready;
    seed.locations = {place("gb-lon", true), starting};
    model->seed(seed);

    EXPECT_EQ(model->location(at("ng-lag"))->capacity, Location::Capacity::starting);
    // A dedicated IP leads to its location by the location ID in the target. The seed needs no
    // matching dedicated IP for that.
    EXPECT_EQ(model->location(ConnectTarget::dedicatedIP(QStringLiteral("ip-1"), QStringLiteral("gb-lon"))),
              place("gb-lon", true));
    EXPECT_FALSE(model->location(at("zz-nowhere")));
    EXPECT_FALSE(model->location(ConnectTarget::smart())) << "no smart choice yet";

    // Changing the access alone switches the view, without the locations being fetched again.
    model->setAccess(freeAccess());
    EXPECT_EQ(model->location(QStringLiteral("ng-lag"))->capacity, Location::Capacity::ready)
        << "looked up in the free-tier view";

    // The smart target leads to the current entry of its choice, or to the choice itself once the
    // list no longer holds it.
    model->smartLocation().recordChoice(place("ng-lag"), 20, 1, false);
    EXPECT_EQ(model->location(ConnectTarget::smart())->capacity, Location::Capacity::ready);
    // The new list has no ng-lag, so the recorded choice itself is returned and a connected smart
    // target doesn't lose its location.
    model->setFetchedLocations({place("gb-lon", true)});
    EXPECT_EQ(model->location(ConnectTarget::smart()), place("ng-lag"));
}

TEST_F(ConnectGates, SwitchingToAFasterLocationConnectsOnlyWithOne) {
    // Seeds the fixed target de-fra, which makes the first switch below a request that has to be
    // ignored.
    seedReady();
    SmartLocationModel& smart = model->smartLocation();

    smart.setFasterLocation(place("ng-lag"));
    model->switchToFasterLocation();
    EXPECT_EQ(smart.fasterLocation(), place("ng-lag")) << "only a smart target switches";
    EXPECT_EQ(model->tunnelGeneration(), 0);

    model->setTarget(ConnectTarget::smart());
    // A smart target without a faster location: the old next choice is dropped, but the tunnel is
    // left alone and the generation stays 0.
    smart.setFasterLocation(std::nullopt);
    smart.setNextChoice(place("gb-lon", true));
    model->switchToFasterLocation();
    EXPECT_FALSE(smart.nextChoice()) << "an earlier next choice is cleared";
    EXPECT_EQ(model->tunnelGeneration(), 0);
    EXPECT_EQ(model->connectionState(), ConnectionState::disconnected());

    // With both conditions met, the faster location moves over to be the next choice, its own slot
    // is emptied, and the first real connect brings the generation to 1.
    smart.setFasterLocation(place("ng-lag"));
    model->switchToFasterLocation();
    EXPECT_EQ(smart.nextChoice(), place("ng-lag"));
    EXPECT_FALSE(smart.fasterLocation());
    EXPECT_EQ(model->tunnelGeneration(), 1);
    EXPECT_EQ(model->connectionState(), ConnectionState::connecting());
}

} // namespace
} // namespace corvane::test
