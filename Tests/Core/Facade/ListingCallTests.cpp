/*
 * Drives the facade's listing calls for a signed-in account and checks the values they return.
 * Each test scripts JSON answers on the fixture's server, awaits the matching call on the
 * fixture's API object, and compares the parsed result. Most of what is checked concerns the
 * edges: null data, a 404, keys left out, and an empty string where a URL could stand. The last
 * test also reads back the recorded request, to check what was sent.
 */
#include "CallBodies.h"
#include "FacadeAccount.h"

#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

using ListingCalls = SignedInAccount;

// The keys left out matter as much as those present. There is no includesAdFilter, no
// appStoreProducts, and no perMemberMinor on the monthly price, so the plans test can check what
// the parser puts in their place.
QJsonObject planBody() {
    return {{"autoRenews", true},
            {"code", "teams"},
            {"deviceLimit", 10},
            {"features", QJsonArray{"Shared IPs"}},
            {"includesDedicatedIp", false},
            {"name", "Teams"},
            {"prices", QJsonArray{QJsonObject{{"amountMinor", 1000},
                                              {"currency", "USD"},
                                              {"id", "pr-1"},
                                              {"interval", "month"},
                                              {"planCode", "teams"}},
                                  QJsonObject{{"amountMinor", 9000},
                                              {"currency", "USD"},
                                              {"id", "pr-2"},
                                              {"interval", "year"},
                                              {"perMemberMinor", 250},
                                              {"planCode", "teams"}}}},
            {"tagline", "For crews"},
            {"trialDays", 7}};
}

} // namespace

// A 200 with null data and a 404 both mean "no subscription" and give an empty optional. Other
// failures, here 403 and 500, must still throw, so that a refused or broken request is not
// mistaken for an account without a plan.
TEST_F(ListingCalls, NoSubscriptionIsNullDataOrA404) {
    struct Case {
        ScriptedResponse answer;
        // When set, the call must throw a problem with this status. When empty, the call must
        // return, and only then is the next field read.
        std::optional<qint64> failsWith;
        bool present;
    };
    const Case cases[] = {
        {dataResponse(200, QJsonValue::Null), std::nullopt, false},
        {ScriptedResponse::problem(404, "not_found"), std::nullopt, false},
        {ScriptedResponse::problem(403, "forbidden"), 403, false},
        {ScriptedResponse::problem(500, "internal"), 500, false},
        {dataResponse(200, subscriptionBody()), std::nullopt, true},
    };
    for (const Case& c : cases) {
        // The path is the same for every case, so the loop depends on this replacing the answer of
        // the case before.
        a.server.on("GET", QStringLiteral("/v1/subscription"), c.answer);
        if (c.failsWith) {
            EXPECT_EQ(errorOf<APIProblem>(a.api->getSubscription()).status, *c.failsWith);
            continue;
        }
        const std::optional<Subscription> subscription = await(a.api->getSubscription());
        EXPECT_EQ(subscription.has_value(), c.present);
        // EXPECT_EQ does not stop the test, so this guard keeps a wrongly empty optional from
        // being dereferenced.
        if (subscription) {
            EXPECT_EQ(subscription->planCode, QStringLiteral("plus"));
        }
    }
}

TEST_F(ListingCalls, PlansKeepTheirPricesAndStoreProducts) {
    QJsonObject withProducts = planBody();
    // Only the second plan gets a product, which lets one answer cover both the present and the
    // missing key.
    withProducts.insert(
        QStringLiteral("appStoreProducts"),
        QJsonArray{QJsonObject{{"productId", "teams.y"}, {"interval", "year"}, {"renews", true}}});
    a.server.on("GET", QStringLiteral("/v1/plans"), dataResponse(200, QJsonArray{planBody(), withProducts}));

    const QList<Plan> plans = await(a.api->listPlans());

    // An ASSERT, because the lines below index into the list and a short one would be read out of
    // bounds.
    ASSERT_EQ(plans.size(), 2);
    EXPECT_TRUE(plans[0].appStoreProducts.isEmpty());
    // A missing flag reads as false and does not fail the parse.
    EXPECT_FALSE(plans[0].includesAdFilter);
    ASSERT_EQ(plans[0].prices.size(), 2);
    // The amount joins two keys of the price: amountMinor 1000 and currency "USD" become
    // Money{1000, "USD"}.
    EXPECT_EQ(plans[0].prices[0].amount, (Money{1000, QStringLiteral("USD")}));
    EXPECT_FALSE(plans[0].prices[0].perMember);
    // perMemberMinor has no currency of its own, so 250 takes the "USD" of the price around it.
    EXPECT_EQ(plans[0].prices[1].perMember, (Money{250, QStringLiteral("USD")}));
    EXPECT_EQ(plans[0].prices[1].interval, BillingInterval::year);
    // The product's JSON has three keys and the expected value five fields. The last two, false
    // and nullopt, are what the missing keys give. The interval stays a string here, while a
    // price's interval becomes an enum value.
    EXPECT_EQ(plans[1].appStoreProducts,
              QList<AppStoreProduct>(
                  {{QStringLiteral("teams.y"), QStringLiteral("year"), true, false, std::nullopt}}));
}

// An empty googlePlayUrl must come back as nullopt, not as an optional holding an empty QUrl, so a
// caller testing has_value() doesn't take it for a link.
TEST_F(ListingCalls, WebPaymentsDropAUrlThatIsEmpty) {
    a.server.on("GET", QStringLiteral("/v1/web-payments"),
                dataResponse(200, QJsonObject{{"enabled", true},
                                              {"notice", "Paused"},
                                              {"appStoreUrl", "https://apps.example.com/corvane"},
                                              {"googlePlayUrl", ""}}));
    EXPECT_EQ(await(a.api->getWebPayments()),
              (WebPayments{true, QStringLiteral("Paused"),
                           QUrl(QStringLiteral("https://apps.example.com/corvane")), std::nullopt}));
}

TEST_F(ListingCalls, TeamsMembersAndStoreSync) {
    a.server.on("GET", QStringLiteral("/v1/teams"),
                dataResponse(200, QJsonArray{teamBody(QStringLiteral("t-1"))}));
    // The team's id is part of the path, so this answer is reached only if listMembers puts its
    // argument there.
    a.server.on("GET", QStringLiteral("/v1/teams/t-1/members"),
                dataResponse(200, QJsonArray{memberBody(QStringLiteral("m-1"), QStringLiteral("active")),
                                             memberBody(QStringLiteral("m-2"), QStringLiteral("invited"))}));
    a.server.on("POST", QStringLiteral("/v1/subscription/app-store"), dataResponse(200, subscriptionBody()));

    const QList<Team> teams = await(a.api->listTeams());
    const QList<TeamMember> members = await(a.api->listMembers(QStringLiteral("t-1")));
    const Subscription synced = await(a.api->syncAppStoreTransaction(QStringLiteral("eyJhbGciOi.signed")));

    ASSERT_EQ(teams.size(), 1);
    EXPECT_EQ(teams[0].role, Team::Role::owner);
    ASSERT_EQ(members.size(), 2);
    // The member's status string is reduced to a flag: "active" gives false and "invited" gives
    // true.
    EXPECT_FALSE(members[0].invited);
    EXPECT_TRUE(members[1].invited);
    EXPECT_EQ(synced.planCode, QStringLiteral("plus"));
    const auto sync = onlyRequest(a, "POST", QStringLiteral("/v1/subscription/app-store"));
    // Comparing the whole object means an extra or renamed field fails too, not just a changed
    // transaction string.
    EXPECT_EQ(sync.json().object(), QJsonObject({{"signedTransaction", "eyJhbGciOi.signed"}}));
    EXPECT_FALSE(sync.header("Idempotency-Key").isEmpty());
}
