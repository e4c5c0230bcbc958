/*
 * Checks what the model answers when asked whether a target is locked, whether it can be connected
 * to, and what to connect to instead. The answers depend on the access, the lists of locations and
 * dedicated IPs, and the pinned IPs, so the tests fill these in and then ask; the tables seed the
 * same model again for each row. Locked and connectable are separate questions: the first is about
 * the plan, the second about what the lists hold at the moment. The last test follows a connection
 * that is ended with a failure, through the model and the tunnel driver.
 */
#include "ModelFixture.h"

#include "AwaitTask.h"

namespace corvane::test {
namespace {

using Capacity = Location::Capacity;
using Status = Location::Status;

class AccessPredicates : public ModelTest {
protected:
    // The access is set after seeding, because the seed is that of a paid account and would
    // otherwise decide it. No value means that the access hasn't loaded yet.
    void seedWith(std::optional<Access> access, QList<Location> locations, QList<DedicatedIP> ips = {}) {
        AppModel::Seed seed = registeredPaid();
        seed.locations = std::move(locations);
        seed.dedicatedIPs = std::move(ips);
        model->seed(seed);
        model->setAccess(std::move(access));
    }
};

const ConnectTarget ipTarget = ConnectTarget::dedicatedIP(QStringLiteral("ip-1"), QStringLiteral("gb-lon"));

// Until the access is known, the model assumes the best: even de-fra, which isn't free, and the
// dedicated IP stay open. Only a known lack of a plan makes the access inactive.
TEST_F(AccessPredicates, NothingIsLockedOrInactiveBeforeAccessLoads) {
    seedWith(std::nullopt, {place("de-fra")});
    EXPECT_TRUE(model->accessActive());
    EXPECT_FALSE(model->isLocked(ipTarget));
    EXPECT_FALSE(model->isLocked(at("de-fra")));
    EXPECT_FALSE(model->isLocked(place("de-fra")));

    model->simulateNoPlan(std::nullopt);
    EXPECT_FALSE(model->accessActive());
}

struct LockCase {
    ConnectTarget target;
    bool onFreeTier;
    bool locked;
};

TEST_F(AccessPredicates, TheFreeTierLocksDedicatedIPsAndPaidLocations) {
    // Here gb-lon is free and de-fra is not. A code that isn't in the list, zz-unknown, isn't
    // locked either; canConnect is what turns such a target down. With paid access none of these
    // targets is locked.
    const QList<LockCase> cases = {
        {ipTarget, true, true},       {ConnectTarget::smart(), true, false}, {at("zz-unknown"), true, false},
        {at("de-fra"), true, true},   {at("gb-lon"), true, false},           {ipTarget, false, false},
        {at("de-fra"), false, false},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.target.locationCode().toStdString() + (c.onFreeTier ? " free" : " paid"));
        seedWith(c.onFreeTier ? freeAccess() : paidAccess(), {place("gb-lon", true), place("de-fra")});
        EXPECT_EQ(model->isLocked(c.target), c.locked);
    }
}

// The lists the model holds, a target, and whether canConnect must accept it.
struct UsableCase {
    const char* name;
    QList<Location> locations;
    QList<DedicatedIP> ips;
    ConnectTarget target;
    bool usable;
};

TEST_F(AccessPredicates, ATargetIsUsableWhenTheListsHoldItConnectable) {
    // Maintenance or unavailable capacity rules a location out, while degraded, starting and
    // on-demand ones still count. An IP listed twice is usable if one of its entries is, so
    // looking only at the first would give the wrong answer.
    const QList<UsableCase> cases = {
        {"smart with nothing available",
         {place("gb-lon", false, Capacity::ready, Status::maintenance),
          place("de-fra", false, Capacity::unavailable)},
         {},
         ConnectTarget::smart(),
         false},
        {"smart with a degraded location",
         {place("gb-lon", false, Capacity::onDemand, Status::degraded)},
         {},
         ConnectTarget::smart(),
         true},
        {"an IP listed twice, inactive first",
         {},
         {dedicatedIP("ip-1", "gb-lon", DedicatedIP::Status::provisioning), dedicatedIP("ip-1")},
         ipTarget,
         true},
        {"an IP without an address",
         {},
         {[] {
             // Only the address is missing; the status stays the one the helper gives, so the
             // refusal is down to the empty address.
             DedicatedIP ip = dedicatedIP("ip-1");
             ip.address.clear();
             return ip;
         }()},
         ipTarget,
         false},
        {"an IP that is not listed", {}, {dedicatedIP("ip-2")}, ipTarget, false},
        {"a location in maintenance",
         {place("gb-lon", false, Capacity::ready, Status::maintenance)},
         {},
         at("gb-lon"),
         false},
        {"a starting location", {place("gb-lon", false, Capacity::starting)}, {}, at("gb-lon"), true},
        {"an unknown location", {place("gb-lon")}, {}, at("de-fra"), false},
    };
    for (const UsableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Paid access in every row keeps the free tier's locks out of the result.
        seedWith(paidAccess(), c.locations, c.ips);
        EXPECT_EQ(model->canConnect(c.target), c.usable);
    }
}

// What the model holds and the target it must propose; no value means that there is nothing to
// fall back to.
struct FallbackCase {
    const char* name;
    Access access;
    QList<Location> locations;
    QList<DedicatedIP> ips;
    QSet<QString> pinned;
    std::optional<ConnectTarget> fallback;
};

TEST_F(AccessPredicates, TheFallbackPrefersPinnedThenFirstIPsThenAvailableLocations) {
    // The order is chosen to tell the rules apart: de-fra comes first but is unavailable, so the
    // first available location is gb-lon, and the only free one is ng-lag, which the free tier
    // must reach by passing over gb-lon.
    const QList<Location> mixed = {place("de-fra", false, Capacity::unavailable), place("gb-lon", false),
                                   place("ng-lag", true)};
    const QList<FallbackCase> cases = {
        {"pinned IP wins",
         paidAccess(),
         mixed,
         {dedicatedIP("A"), dedicatedIP("B", "us-nyc")},
         {QStringLiteral("B")},
         ConnectTarget::dedicatedIP(QStringLiteral("B"), QStringLiteral("us-nyc"))},
        {"first IP without a pin",
         paidAccess(),
         mixed,
         {dedicatedIP("A"), dedicatedIP("B")},
         {},
         ConnectTarget::dedicatedIP(QStringLiteral("A"), QStringLiteral("gb-lon"))},
        {"a pinned IP that can't connect is passed over",
         paidAccess(),
         mixed,
         {dedicatedIP("A"), dedicatedIP("B", "gb-lon", DedicatedIP::Status::failed)},
         {QStringLiteral("B")},
         ConnectTarget::dedicatedIP(QStringLiteral("A"), QStringLiteral("gb-lon"))},
        {"no connectable IP: first available location",
         paidAccess(),
         mixed,
         {dedicatedIP("A", "gb-lon", DedicatedIP::Status::releasing)},
         {},
         at("gb-lon")},
        {"nothing at all",
         paidAccess(),
         {place("de-fra", false, Capacity::unavailable)},
         {},
         {},
         std::nullopt},
        {"free tier: first free available location",
         freeAccess(),
         mixed,
         {dedicatedIP("A")},
         {},
         at("ng-lag")},
        {"free tier with every free location unavailable",
         freeAccess(),
         {place("gb-lon"), place("ng-lag", true, Capacity::ready, Status::maintenance)},
         {},
         {},
         std::nullopt},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        seedWith(c.access, c.locations, c.ips);
        // Set in every row, the empty set too, so that B, pinned by the first row, isn't still
        // pinned in the second.
        preferences->setPinnedDedicatedIPs(c.pinned);
        EXPECT_EQ(model->fallbackTarget(), c.fallback);
    }
}

TEST_F(AccessPredicates, ConnectableLocationsPutFreeOnesFirstOnTheFreeTier) {
    // fr-par is in maintenance and drops out. On the free tier the free places move ahead, each
    // group keeping its own order: de-fra, gb-lon, ng-lag becomes gb-lon, ng-lag, de-fra. The paid
    // place stays in the list although it is locked.
    seedWith(paidAccess(),
             {place("de-fra"), place("gb-lon", true),
              place("fr-par", false, Capacity::ready, Status::maintenance), place("ng-lag", true)});
    auto codesOf = [](const ConnectableLocations& places) {
        QStringList out;
        for (const Location& location : places)
            out.append(location.code);
        return out;
    };
    // Asks the model anew at each call, unlike the value taken below, which must stay as it was.
    auto codes = [&] { return codesOf(model->connectableLocations()); };
    EXPECT_EQ(codes(), (QStringList{"de-fra", "gb-lon", "ng-lag"}));
    model->setAccess(freeAccess());
    EXPECT_EQ(codes(), (QStringList{"gb-lon", "ng-lag", "de-fra"}));
    const ConnectableLocations taken = model->connectableLocations();
    ASSERT_EQ(taken.size(), 3);
    EXPECT_EQ(taken.at(2).code, QStringLiteral("de-fra"));
    EXPECT_EQ(taken.toList().first().code, QStringLiteral("gb-lon"));

    // A value keeps the places it was given when the model takes others.
    model->setFetchedLocations({place("us-nyc", true)});
    EXPECT_EQ(codes(), (QStringList{"us-nyc"}));
    EXPECT_EQ(codesOf(taken), (QStringList{"gb-lon", "ng-lag", "de-fra"}));
}

TEST_F(AccessPredicates, AFreeTierStopFailsTheConnectionAndStopsTheTunnel) {
    AppModel::Seed seed = registeredPaid();
    // This sets only what the model believes. The driver is started separately below, so that
    // there is also a tunnel to be stopped.
    seed.state = ConnectionState::connected(clock.now());
    seed.target = at("gb-lon");
    model->seed(seed);
    await(driver->start(DeviceConfig{.exitIP = QStringLiteral("203.0.113.9")}, at("gb-lon"), TunnelOptions{},
                        TunnelSecrets{}));
    ASSERT_TRUE(await(driver->status())->state.is<ConnectionState::Connected>());
    model->connect(); // a connect task is running
    // The task is copied now, so that it can still be asked whether it was cancelled after the
    // model has ended the connection.
    const ModelTask running = *model->connectTask();
    // Remembered so the check below can show that the number went up. It asks for at least one
    // more, as ending may raise it more than once.
    const qint64 generation = model->tunnelGeneration();

    // Once this returns, the running task is cancelled, the model shows the reason for the failure
    // and the tunnel has stopped. The driver itself reports a plain disconnect: the reason is
    // known to the model only.
    await(model->endWithFailure(FailureReason::dataAllowanceExhausted));

    EXPECT_TRUE(running.isCancelled());
    EXPECT_EQ(model->connectionState(), ConnectionState::failed(FailureReason::dataAllowanceExhausted));
    EXPECT_FALSE(model->tunnelStatus());
    EXPECT_FALSE(model->requestedConfig());
    EXPECT_GE(model->tunnelGeneration(), generation + 1);
    EXPECT_EQ(model->tunnelCommands().pending(), 0) << "the stop has run before it returns";
    EXPECT_EQ(await(driver->status())->state, ConnectionState::disconnected()) << "the tunnel is stopped";
}

} // namespace
} // namespace corvane::test
