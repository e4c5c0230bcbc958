/*
 * Checks what the model derives for display from the state it holds: add-ons awaiting a location,
 * who may buy an IP, lapsed subscriptions, the suggested free location, troubled residential IPs
 * and IP labels. Table rows run one after another on the same model, so a row that changes inputs
 * sets each one its result depends on. The last three tests call actions instead, with answers
 * scripted on the local server, and then compare the model's state, its change signals or both.
 */
#include "ModelFixture.h"

#include "../../Core/Facade/CallBodies.h"

#include "Problems/APIProblem.h"
#include "SmartLocation/SmartLocationModel.h"

#include "AwaitTask.h"

#include <QJsonDocument>

namespace corvane::test {
namespace {

using SubStatus = Subscription::Status;
using Upstream = DedicatedIP::UpstreamState;

class Presentation : public ModelTest {
protected:
    // The seeded account is a paying one, so the free location test has to switch the access
    // before it can expect a suggestion.
    Presentation() { model->seed(registeredPaid()); }
};

// Waiting is the default; passing false gives an add-on that the search has to skip.
SubscriptionAddon waiting(AddonCode code, bool awaiting = true) {
    return SubscriptionAddon{.code = code, .awaitingLocation = awaiting};
}

// The plan is the same in each row, so the result depends on the status and the add-ons alone.
Subscription withAddons(SubStatus status, QList<SubscriptionAddon> addons) {
    Subscription s = subscription("standard", status);
    s.addons = std::move(addons);
    return s;
}

TEST_F(Presentation, AWaitingResidentialAddonComesFirst) {
    // Kind outranks list order: with extraIP first and residentialIP second, both waiting, the
    // answer is residentialIP. A residential add-on that isn't waiting gives way to a waiting
    // extraIP. Extra devices need no location and so don't count. Past due still counts as a live
    // subscription, canceled doesn't.
    const struct {
        std::optional<Subscription> subscription;
        std::optional<AddonCode> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {withAddons(SubStatus::active, {waiting(AddonCode::extraIP), waiting(AddonCode::residentialIP)}),
         AddonCode::residentialIP},
        {withAddons(SubStatus::pastDue, {waiting(AddonCode::extraIP)}), AddonCode::extraIP},
        {withAddons(SubStatus::active,
                    {waiting(AddonCode::residentialIP, false), waiting(AddonCode::extraIP)}),
         AddonCode::extraIP},
        {withAddons(SubStatus::active, {waiting(AddonCode::extraDevices)}), std::nullopt},
        {withAddons(SubStatus::canceled, {waiting(AddonCode::residentialIP)}), std::nullopt},
    };
    for (const auto& c : cases) {
        model->setSubscription(c.subscription);
        EXPECT_EQ(model->addonAwaitingLocation(), c.expected);
    }
}

TEST_F(Presentation, PlusPlansAndTeamRolesDecideWhoMayBuyAnIP) {
    // Role and active plan must meet in one team. The member has an active plan and the owner a
    // lapsed one, so having both teams at once still gives no right to buy.
    const Team adminTeam{.id = QStringLiteral("t-1"), .role = Team::Role::admin, .planActive = true};
    const Team ownerLapsed{.id = QStringLiteral("t-2"), .role = Team::Role::owner, .planActive = false};
    const Team memberTeam{.id = QStringLiteral("t-3"), .role = Team::Role::member, .planActive = true};
    // An unclaimed IP comes with the plus plan, not with the right to buy: the team admin may buy
    // but has nothing to claim. A team's IP leaves the plan's own one unclaimed, while a personal
    // IP claims it without ending the right to buy. The plan code is compared with its case, so
    // "Plus" counts as no plus plan.
    const struct {
        const char* name;
        std::optional<Subscription> subscription;
        QList<Team> teams;
        QList<DedicatedIP> ips;
        bool canBuy;
        bool unclaimed;
    } cases[] = {
        {"plus, no IPs", subscription("plus"), {}, {}, true, true},
        {"plus past due, team IPs only",
         subscription("plus", SubStatus::pastDue),
         {},
         {teamIP("ip-1", "Ops")},
         true,
         true},
        {"plus with a personal IP",
         subscription("plus"),
         {},
         {teamIP("ip-1", "Ops"), dedicatedIP("ip-2")},
         true,
         false},
        {"plus canceled", subscription("plus", SubStatus::canceled), {}, {}, false, false},
        {"Plus in another case", subscription("Plus"), {}, {}, false, false},
        {"standard", subscription("standard"), {}, {}, false, false},
        {"team admin without a subscription", std::nullopt, {memberTeam, adminTeam}, {}, true, false},
        {"team member or lapsed owner", std::nullopt, {memberTeam, ownerLapsed}, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row sets all three inputs, empty ones too, or the teams and IPs of the row before
        // would decide its result.
        model->setSubscription(c.subscription);
        model->setTeams(c.teams);
        model->setDedicatedIPs(c.ips);
        EXPECT_EQ(model->canBuyDedicatedIP(), c.canBuy);
        EXPECT_EQ(model->plusIPUnclaimed(), c.unclaimed);
    }
}

TEST_F(Presentation, ASubscriptionHasLapsedOnlyWhenAccessEndedWithIt) {
    // The same access with only its active flag turned off, so that this flag alone separates the
    // second row from the third.
    Access ended = paidAccess();
    ended.active = false;
    const Subscription expired = subscription("standard", SubStatus::expired);
    // Two things must hold: access is known and inactive, and the subscription is expired or
    // suspended. Unknown access therefore reports no lapse, and neither does past due, even when
    // access has ended.
    const struct {
        std::optional<Access> access;
        std::optional<Subscription> subscription;
        bool appStoreActive;
        std::optional<Subscription> lapsed;
    } cases[] = {
        {std::nullopt, expired, false, std::nullopt},
        {paidAccess(), expired, false, std::nullopt},
        {ended, expired, false, expired},
        {ended, subscription("standard", SubStatus::suspended), false,
         subscription("standard", SubStatus::suspended)},
        {ended, subscription("standard", SubStatus::pastDue), false, std::nullopt},
        {ended, std::nullopt, false, std::nullopt},
        {paidAccess(),
         [] {
             // A trial from the App Store already counts as an active App Store subscription.
             Subscription s = subscription("plus", SubStatus::trialing);
             s.isAppStore = true;
             return s;
         }(),
         true, std::nullopt},
    };
    for (const auto& c : cases) {
        model->setAccess(c.access);
        model->setSubscription(c.subscription);
        EXPECT_EQ(model->lapsedSubscription(), c.lapsed);
        EXPECT_EQ(model->appStoreSubscriptionActive(), c.appStoreActive);
    }
}

TEST_F(Presentation, TheBestFreeLocationIsTheBestAvailableFreeOne) {
    // Three of these are free, but one is still starting and one is unavailable. The starting one
    // stands before gb-lon in the list and still loses to it, so readiness outranks order.
    model->setFetchedLocations({place("de-fra"), place("ng-lag", true, Location::Capacity::starting),
                                place("gb-lon", true),
                                place("fr-par", true, Location::Capacity::unavailable)});
    EXPECT_FALSE(model->bestFreeLocation()) << "a paid account gets no suggestion";
    model->setAccess(freeAccess());
    EXPECT_EQ(model->bestFreeLocation(), place("gb-lon", true));
    // The remaining free location is unavailable and the available one isn't free; the model then
    // suggests nothing rather than the nearest match.
    model->setFetchedLocations({place("de-fra"), place("fr-par", true, Location::Capacity::unavailable)});
    EXPECT_FALSE(model->bestFreeLocation());
}

TEST_F(Presentation, OnlyAResidentialTargetThatIsDownOrOverItsDataIsTroubled) {
    const ConnectTarget target = ConnectTarget::dedicatedIP(QStringLiteral("ip-1"), QStringLiteral("gb-lon"));
    // A result needs a target that names this very IP, an IP that is residential, and a state of
    // down or quotaExceeded. The later rows break one condition each: a state of sharedFallback,
    // no state at all, a plain dedicated IP that is down, a target that is only a location, and an
    // IP with another id.
    const struct {
        std::optional<ConnectTarget> target;
        DedicatedIP ip;
        bool troubled;
    } cases[] = {
        {target, residentialIP("ip-1", Upstream::down), true},
        {target, residentialIP("ip-1", Upstream::quotaExceeded), true},
        {target, residentialIP("ip-1", Upstream::sharedFallback), false},
        {target, residentialIP("ip-1", std::nullopt), false},
        {target,
         [] {
             DedicatedIP ip = dedicatedIP("ip-1");
             ip.upstreamState = Upstream::down;
             return ip;
         }(),
         false},
        {at("gb-lon"), residentialIP("ip-1", Upstream::down), false},
        {target, residentialIP("ip-2", Upstream::down), false},
    };
    for (const auto& c : cases) {
        model->setTarget(c.target);
        model->setDedicatedIPs({c.ip});
        // The whole entry is compared, not just its id, so the model has to hand back the IP as it
        // was set.
        EXPECT_EQ(model->troubledResidentialIP(), c.troubled ? std::optional(c.ip) : std::nullopt);
    }
}

TEST_F(Presentation, IPLabelsNameWhatATargetGives) {
    // The three capacities give a location three different labels, which show when the target has
    // no known dedicated IP.
    model->setFetchedLocations({place("gb-lon"), place("ng-lag", false, Location::Capacity::starting),
                                place("de-fra", false, Location::Capacity::onDemand)});
    const auto ip = [](const char* id, const char* code) {
        return ConnectTarget::dedicatedIP(QString::fromLatin1(id), QString::fromLatin1(code));
    };
    // This IP has both a name and the state unavailable. Its label shows the name, whereas the
    // state down is the one that reads as "unavailable" in the label of r-3.
    DedicatedIP residentialUnavailable = residentialIP("r-5", Upstream::unavailable, QStringLiteral("Acme"));
    model->setDedicatedIPs({residentialIP("r-1", Upstream::sharedFallback),
                            residentialIP("r-2", Upstream::quotaExceeded),
                            residentialIP("r-3", Upstream::down), residentialIP("r-4", std::nullopt),
                            residentialUnavailable, teamIP("t-1", "Ops"), dedicatedIP("u-1")});
    // The IP is looked up by id first, and its kind and state choose the words. An id the model
    // doesn't hold, such as "gone", falls back to the label of the target's location; a location
    // it doesn't know either gives the plain "Shared IP".
    const struct {
        ConnectTarget target;
        const char* label;
    } cases[] = {
        {ConnectTarget::smart(), "Picks the fastest location when you connect"},
        {ip("r-1", "gb-lon"), "Shared IP · residential unavailable"},
        {ip("r-2", "gb-lon"), "Shared IP · residential data used up"},
        {ip("r-3", "gb-lon"), "Residential IP · unavailable"},
        {ip("r-4", "gb-lon"), "Residential IP"},
        {ip("r-5", "gb-lon"), "Residential IP · Acme"},
        {ip("t-1", "gb-lon"), "Dedicated IP · Ops"},
        {ip("u-1", "gb-lon"), "Your dedicated IP · Personal"},
        {ip("gone", "ng-lag"), "Shared IP · starting, about a minute"},
        {at("de-fra"), "Shared IP · starts when you connect"},
        {at("gb-lon"), "Shared IP"},
        {at("zz-unknown"), "Shared IP"},
    };
    // The labels contain a middle dot, which takes two bytes in UTF-8, so reading them as Latin-1
    // would break the comparison.
    for (const auto& c : cases)
        EXPECT_EQ(model->ipLabel(c.target), QString::fromUtf8(c.label));
    // The location list and the label must show the same sentence for the smart choice.
    EXPECT_EQ(model->ipLabel(ConnectTarget::smart()), model->smartLocation().subtitle());
}

// The changed address is what lets the test tell a replaced entry from the original.
QJsonObject fallbackIPBody(const QString& id) {
    QJsonObject body = facadetest::dedicatedIpBody(id);
    body[QStringLiteral("address")] = QStringLiteral("198.51.100.99");
    return body;
}

// Wraps the value in the object with a "data" member that the scripted service answers with.
test::ScriptedResponse data(int status, const QJsonValue& value) {
    return ScriptedResponse::json(status, QJsonDocument(QJsonObject{{"data", value}}));
}

TEST_F(Presentation, TurningTheSharedFallbackReplacesOnlyItsEntry) {
    // The id ip-2 is in the list twice on purpose: a replacement of every match would change the
    // third entry as well.
    const QList<DedicatedIP> ips = {dedicatedIP("ip-1"), dedicatedIP("ip-2"), dedicatedIP("ip-2")};
    model->setDedicatedIPs(ips);
    server.on("POST", QStringLiteral("/v1/dedicated-ips/ip-2/shared-fallback"),
              data(200, fallbackIPBody("ip-2")));
    server.on("DELETE", QStringLiteral("/v1/dedicated-ips/ip-2/shared-fallback"),
              data(200, fallbackIPBody("ip-2")));
    // Created after the list is set, so the signal of that first change isn't counted.
    QSignalSpy changed(model.get(), &AppModel::dedicatedIPsChanged);

    await(model->setSharedFallback(ips[1], true));
    ASSERT_EQ(model->dedicatedIPs().size(), 3);
    EXPECT_EQ(model->dedicatedIPs()[1].address, QStringLiteral("198.51.100.99"));
    EXPECT_EQ(model->dedicatedIPs()[2], ips[2]) << "only the first entry of that id";
    EXPECT_EQ(model->dedicatedIPs()[0], ips[0]);
    EXPECT_EQ(changed.count(), 1);

    // The argument is still the copy with the old address, while the model holds the new one. No
    // second signal means that the answer is compared with the model's entry, not with the
    // argument.
    await(model->setSharedFallback(ips[1], false));
    EXPECT_EQ(changed.count(), 1) << "an answer equal to the entry changes nothing";
    // Turning the fallback on is a POST and turning it off a DELETE to the same path.
    EXPECT_EQ(server.requests("DELETE", QStringLiteral("/v1/dedicated-ips/ip-2/shared-fallback")).size(), 1);
}

TEST_F(Presentation, AFailedActionThrowsAndChangesNothing) {
    const QList<DedicatedIP> ips = {dedicatedIP("ip-1")};
    // The state is set before the spies exist, so the counts of zero below cover the two failed
    // actions only.
    model->setDedicatedIPs(ips);
    const Subscription before = subscription("standard");
    model->setSubscription(before);
    server.on("POST", QStringLiteral("/v1/dedicated-ips/ip-1/shared-fallback"),
              ScriptedResponse::problem(409, "conflict"));
    server.on("POST", QStringLiteral("/v1/subscription/app-store"),
              ScriptedResponse::problem(422, "invalid"));
    QSignalSpy ipsChanged(model.get(), &AppModel::dedicatedIPsChanged);
    QSignalSpy subscriptionChanged(model.get(), &AppModel::subscriptionChanged);

    // The service's error reaches the caller with its status intact, so the caller can tell a
    // conflict from invalid input.
    EXPECT_EQ(errorOf<APIProblem>(model->setSharedFallback(ips[0], true)).status, 409);
    EXPECT_EQ(errorOf<APIProblem>(model->syncAppStoreTransaction(QStringLiteral("jws"))).status, 422);

    EXPECT_EQ(model->dedicatedIPs(), ips);
    EXPECT_EQ(model->subscription(), before);
    EXPECT_EQ(ipsChanged.count(), 0);
    EXPECT_EQ(subscriptionChanged.count(), 0);
}

TEST_F(Presentation, AStoreSyncTakesTheReturnedSubscription) {
    server.on("POST", QStringLiteral("/v1/subscription/app-store"),
              data(200, facadetest::subscriptionBody(QStringLiteral("plus"))));
    // The refresh after the sync reads the same subscription back.
    server.on("GET", QStringLiteral("/v1/subscription"),
              data(200, facadetest::subscriptionBody(QStringLiteral("plus"))));
    await(model->syncAppStoreTransaction(QStringLiteral("jws"), QStringLiteral("lease-1")));
    // Stops here when there is no subscription, since the next line dereferences it.
    ASSERT_TRUE(model->subscription());
    EXPECT_EQ(model->subscription()->planCode, QStringLiteral("plus"));
}

} // namespace
} // namespace corvane::test
