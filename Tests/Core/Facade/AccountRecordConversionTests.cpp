// Conversions of the account's records: subscription and billing, access, data export, teams,
// dedicated IPs and placement advice, with the defaults that unknown or missing values take.

#include "Facade/Conversion/AccountConversion.h"
#include "Facade/Conversion/DedicatedIPConversion.h"
#include "Facade/Conversion/DeviceConversion.h"
#include "Facade/Conversion/SubscriptionConversion.h"
#include "Facade/Conversion/TeamConversion.h"

#include "ConversionFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using namespace corvane;
using corvane::facadetest::schema;
namespace Schemas = corvane::Components::Schemas;

namespace {

// Both moments are in UTC and match the period texts in the JSON below, so a date read in the
// machine's local zone would fail the comparisons wherever that zone isn't UTC.
const QDateTime kStart(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC);
const QDateTime kEnd(QDate(2024, 6, 1), QTime(9, 30), Qt::UTC);

// The two period dates are written differently on purpose: the start has milliseconds
// (09:30:00.000Z) and the end has none (09:30:00Z), so both forms must parse. The locked amount of
// 1 is far from the 450000 of amountMinor, which makes it plain which of the two reaches the
// billing details.
QJsonObject subscriptionJson() {
    return {{"addons", QJsonArray{}},
            {"amountMinor", 450000},
            {"cancelAtPeriodEnd", false},
            {"currency", "NGN"},
            {"currentPeriodEnd", "2024-06-01T09:30:00Z"},
            {"currentPeriodStart", "2024-05-01T09:30:00.000Z"},
            {"deviceLimit", 5},
            {"id", "s-1"},
            {"interval", "month"},
            {"lockedAmountMinor", 1},
            {"planCode", "plus"},
            {"priceId", "p-1"},
            {"renewMethod", "card"},
            {"status", "active"}};
}

// Holds neither minPhishingProtection nor allowPhishingPause, so converting it unchanged shows
// what a team gets when no policy is sent. Tests that need a policy add it through schema().
QJsonObject teamJson() {
    return {{"billedToYou", true},
            {"billingOwnerName", "Ada"},
            {"createdAt", "2024-05-01T09:30:00Z"},
            {"currentRole", "admin"},
            {"defaultDeviceLimit", 3},
            {"id", "t-1"},
            {"memberCount", 4},
            {"name", "Crew"},
            {"paidSeats", 5},
            {"planActive", true},
            {"seatsUsed", 4}};
}

// Leaves out kind, upstreamState, usage and storeBilled. Unchanged, it shows how their absence is
// read; the later test adds them as changes.
QJsonObject dedicatedIpJson() {
    return {{"address", "198.51.100.7"},
            {"canManage", true},
            {"checks", QJsonArray{QJsonObject{{"checkedAt", "2024-05-01T09:30:00Z"},
                                              {"detail", "ok"},
                                              {"id", "c-1"},
                                              {"kind", "bank"},
                                              {"result", "fail"},
                                              {"target", "Bank"}}}},
            {"currency", "USD"},
            {"healthScore", 80},
            {"id", "ip-1"},
            {"included", true},
            {"leasedAt", "2024-05-01T09:30:00Z"},
            {"locationCode", "gb-lon"},
            {"memberIds", QJsonArray{"m-1"}},
            {"members", QJsonArray{QJsonObject{{"email", "bo@example.com"}, {"id", "m-1"}, {"name", "Bo"}}}},
            {"monthlyAmountMinor", 500},
            {"owner", QJsonObject{{"id", "t-1"}, {"kind", "team"}, {"name", "Crew"}}},
            {"status", "active"}};
}

// The smallest record these tests convert: DNS lists, stop reason and protection are absent until
// a test adds them.
QJsonObject placementJson() {
    return {{"action", "move"}, {"checkAfterSeconds", 90}};
}

} // namespace

TEST(SubscriptionConversion, CarriesPlanBillingAndKnownAddOnsInOrder) {
    // The changes go in by key, so the new addons array replaces the empty one in the base record
    // instead of being appended to it.
    const Subscription subscription = convert::toDomain(schema<Schemas::Subscription>(
        subscriptionJson(),
        {{"addons", QJsonArray{QJsonObject{{"amountMinor", 100}, {"code", "residential_gb"}, {"quantity", 2}},
                               QJsonObject{{"amountMinor", 100},
                                           {"cancelAtPeriodEnd", true},
                                           {"code", "extra_ip"},
                                           {"quantity", 1},
                                           {"slot", 3},
                                           {"source", "app_store"}}}},
         {"refundableAmountMinor", 1200},
         {"scheduledChange", QJsonObject{{"deviceLimit", 10},
                                         {"effectiveAt", "2024-06-01T09:30:00Z"},
                                         {"interval", "year"},
                                         {"planCode", "teams"}}}}));

    // An add-on billed through app_store doesn't make the subscription a store one: isAppStore
    // stays false because the record's own renewMethod is "card".
    EXPECT_EQ(subscription.planCode, QStringLiteral("plus"));
    EXPECT_EQ(subscription.status, Subscription::Status::active);
    EXPECT_EQ(subscription.currentPeriodEnd, kEnd);
    EXPECT_FALSE(subscription.isAppStore);
    // Stops the test here on a wrong size, since the lines below index the list and reading past
    // its end is undefined.
    ASSERT_EQ(subscription.addons.size(), 2);
    // This add-on was sent without source, slot or cancelAtPeriodEnd, which become dashboard, an
    // empty optional and false. The code text "residential_gb" maps to residentialData, so the two
    // names can't be derived from each other.
    EXPECT_EQ(subscription.addons[0],
              (SubscriptionAddon{AddonCode::residentialData, 2, SubscriptionAddon::Source::dashboard,
                                 std::nullopt, false, false, std::nullopt}));
    // The same members when they are sent: "app_store" becomes appStore, the cancellation flag is
    // true and slot 3 is kept.
    EXPECT_EQ(subscription.addons[1],
              (SubscriptionAddon{AddonCode::extraIP, 1, SubscriptionAddon::Source::appStore, std::nullopt,
                                 true, false, 3}));

    // Must be an ASSERT, because the next line dereferences the optional and that is undefined
    // when it is empty.
    ASSERT_TRUE(subscription.billing);
    const BillingDetails& billing = *subscription.billing;
    // The price comes from amountMinor, 450000, and not from lockedAmountMinor, 1.
    EXPECT_EQ(billing.amount, (Money{450000, QStringLiteral("NGN")}));
    EXPECT_EQ(billing.interval, BillingInterval::month);
    EXPECT_EQ(billing.renewMethod, QStringLiteral("card"));
    EXPECT_EQ(billing.currentPeriodStart, kStart);
    // The scheduled change keeps its plan, interval and date. Its deviceLimit of 10 has no
    // counterpart in the domain value.
    EXPECT_EQ(billing.scheduledChange,
              (ScheduledPlanChange{QStringLiteral("teams"), BillingInterval::year, kEnd}));
    // The refundable amount arrives as a bare 1200 and takes its currency from the subscription.
    // When it is missing, as on the next line, the result is an empty optional and not a Money of
    // zero.
    EXPECT_EQ(billing.refundable, (Money{1200, QStringLiteral("NGN")}));
    EXPECT_FALSE(convert::toDomain(schema<Schemas::Subscription>(subscriptionJson())).billing->refundable);
}

TEST(SubscriptionConversion, StatusAndStoreBillingFollowTheirTexts) {
    // Status texts match exactly. "paused" is unknown and "Active" differs in case, and both end
    // as expired, so a status the client can't read never counts as active here. The store flag
    // needs the exact text "app_store": neither "google_play" nor "APP_STORE" sets it.
    const struct {
        const char* status;
        const char* renewMethod;
        Subscription::Status expected;
        bool isAppStore;
    } cases[] = {
        {"past_due", "app_store", Subscription::Status::pastDue, true},
        {"trialing", "google_play", Subscription::Status::trialing, false},
        {"paused", "card", Subscription::Status::expired, false},
        {"Active", "APP_STORE", Subscription::Status::expired, false},
    };
    for (const auto& c : cases) {
        const Subscription subscription = convert::toDomain(schema<Schemas::Subscription>(
            subscriptionJson(), {{"status", c.status}, {"renewMethod", c.renewMethod}}));
        // The streamed text names the failing row, which the loop would otherwise hide.
        EXPECT_EQ(subscription.status, c.expected) << c.status;
        EXPECT_EQ(subscription.isAppStore, c.isAppStore) << c.renewMethod;
    }
}

TEST(AccountConversion, AccessFillsItsDefaultsAndKeepsTheAllowance) {
    // Has just the members that the conversion is given in both halves of the test; team name,
    // connect problem, tier, phone, ad filter and allowance are absent.
    const QJsonObject bare{{"active", false},
                           {"dedicatedIps", QJsonObject{{"personal", 0}, {"teams", QJsonArray{}}}},
                           {"deviceLimit", 1},
                           {"devicesUsed", 0},
                           {"source", "none"}};
    const Access plain = convert::toDomain(schema<Schemas::Access>(bare));
    // Missing flags become false, but a missing adFilter or dataAllowance stays empty, so "not
    // told" remains distinct from "not allowed" or "nothing left".
    EXPECT_EQ(plain, (Access{false, Access::Source::none, std::nullopt, std::nullopt, 1, 0, std::nullopt,
                             false, false, std::nullopt, std::nullopt}));

    // Starts again from the bare record, replacing its source and adding the optional members.
    const Access free = convert::toDomain(schema<Schemas::Access>(
        bare,
        {{"source", "team"},
         {"teamName", "Crew"},
         {"connectProblem", "plan_expired"},
         {"freeTier", true},
         {"phoneRequired", true},
         {"adFilter", false},
         {"dataAllowance", QJsonObject{{"exhausted", true}, {"limitBytes", 100}, {"usedBytes", 100}}}}));
    EXPECT_EQ(free.source, Access::Source::team);
    EXPECT_EQ(free.teamName, QStringLiteral("Crew"));
    EXPECT_EQ(free.connectProblem, QStringLiteral("plan_expired"));
    EXPECT_TRUE(free.freeTier);
    EXPECT_TRUE(free.phoneRequired);
    // Compared with EXPECT_EQ because the value is optional: an empty one is not equal to false,
    // whereas EXPECT_FALSE would accept it and miss a lost answer.
    EXPECT_EQ(free.adFilterAllowed, false);
    // Used and limit are both 100. The third value has no counterpart in the JSON sent and stays
    // empty.
    EXPECT_EQ(free.dataAllowance, (DataAllowance{100, 100, std::nullopt, true}));
}

TEST(AccountConversion, ADataExportDropsItsDownloadAddress) {
    const DataExport dataExport =
        convert::toDomain(schema<Schemas::DataExport>({{"downloadUrl", "https://example.com/x"},
                                                       {"id", "e-1"},
                                                       {"readyAt", "2024-06-01T09:30:00Z"},
                                                       {"requestedAt", "2024-05-01T09:30:00Z"},
                                                       {"status", "ready"}}));
    // Compares the whole value, with requestedAt as the first date and readyAt as the second, so
    // swapping them would fail. The address has no place among the four values.
    EXPECT_EQ(dataExport, (DataExport{QStringLiteral("e-1"), DataExport::Status::ready, kStart, kEnd}));
}

TEST(TeamConversion, ATeamWithoutPolicyMembersAllowsPausingFromOff) {
    const Team team = convert::toDomain(schema<Schemas::Team>(teamJson()));
    // Without a policy the minimum protection is off and pausing is allowed, the last two values
    // here.
    EXPECT_EQ(team, (Team{QStringLiteral("t-1"), QStringLiteral("Crew"), Team::Role::admin, 4, true,
                          PhishingProtection::off, true}));

    const Team strict = convert::toDomain(schema<Schemas::Team>(
        teamJson(), {{"minPhishingProtection", "strict"}, {"allowPhishingPause", false}}));
    EXPECT_EQ(strict.minPhishingProtection, PhishingProtection::strict);
    EXPECT_FALSE(strict.allowPhishingPause);
    // An unknown level is not treated like a missing one: "medium" gives standard, while leaving
    // the member out gives off. A level added by the service therefore still leaves some
    // protection in force.
    EXPECT_EQ(convert::toDomain(schema<Schemas::Team>(teamJson(), {{"minPhishingProtection", "medium"}}))
                  .minPhishingProtection,
              PhishingProtection::standard);
}

// The flag follows the status text and not invitedAt. Both records below carry the same invitedAt,
// and with status "active" the member is no longer invited.
TEST(TeamConversion, AMemberIsInvitedOnlyWhileTheInvitationIsOpen) {
    const QJsonObject member{
        {"dedicatedIps", QJsonArray{}}, {"deviceLimit", 3}, {"devicesInUse", 1},
        {"email", "bo@example.com"},    {"id", "m-1"},      {"invitedAt", "2024-05-01T09:30:00Z"},
        {"mfaEnabled", false},          {"name", "Bo"},     {"role", "owner"},
        {"status", "invited"}};
    EXPECT_EQ(convert::toDomain(schema<Schemas::TeamMember>(member)),
              (TeamMember{QStringLiteral("m-1"), QStringLiteral("Bo"), QStringLiteral("bo@example.com"),
                          Team::Role::owner, true}));
    EXPECT_FALSE(convert::toDomain(schema<Schemas::TeamMember>(member, {{"status", "active"}})).invited);
}

TEST(DedicatedIPConversion, CopiesTheLeaseWithItsChecksOwnerAndMembers) {
    const DedicatedIP address = convert::toDomain(schema<Schemas::DedicatedIp>(dedicatedIpJson()));
    EXPECT_EQ(address.id, QStringLiteral("ip-1"));
    EXPECT_EQ(address.status, DedicatedIP::Status::active);
    // Guards the index on the next line.
    ASSERT_EQ(address.checks.size(), 1);
    EXPECT_EQ(address.checks[0],
              (HealthCheck{QStringLiteral("c-1"), QStringLiteral("Bank"), HealthCheck::Kind::bank,
                           HealthCheck::Result::fail, QStringLiteral("ok"), kStart}));
    // The owner's kind text, "team", selects the team form of Owner, which carries both id and
    // name.
    EXPECT_EQ(address.owner, DedicatedIP::Owner::team(QStringLiteral("t-1"), QStringLiteral("Crew")));
    // The expected member lists id, name and email, in that order, whatever the order of the JSON
    // keys.
    EXPECT_EQ(address.members, (QList<DedicatedIP::Member>{{QStringLiteral("m-1"), QStringLiteral("Bo"),
                                                            QStringLiteral("bo@example.com")}}));
    // A missing kind falls back to datacenter, but a missing upstreamState stays empty. Compare
    // the unknown state "flapping" in the next test, which is read as up.
    EXPECT_EQ(address.kind, DedicatedIP::Kind::datacenter);
    EXPECT_FALSE(address.upstreamState);
    EXPECT_FALSE(address.usage);
    EXPECT_FALSE(address.storeBilled);
}

TEST(DedicatedIPConversion, UnknownTextsTakeTheirDefaults) {
    // The first row has texts the conversion knows, the second has texts it doesn't. Each unknown
    // text has its own fallback: "migrating" gives unknown, "mobile" gives datacenter and
    // "flapping" gives up, so one odd member doesn't fail the whole record.
    const struct {
        QJsonObject changes;
        DedicatedIP::Status status;
        DedicatedIP::Kind kind;
        std::optional<DedicatedIP::UpstreamState> upstream;
    } cases[] = {
        {{{"status", "releasing"}, {"kind", "residential"}, {"upstreamState", "quota_exceeded"}},
         DedicatedIP::Status::releasing,
         DedicatedIP::Kind::residential,
         DedicatedIP::UpstreamState::quotaExceeded},
        {{{"status", "migrating"}, {"kind", "mobile"}, {"upstreamState", "flapping"}},
         DedicatedIP::Status::unknown,
         DedicatedIP::Kind::datacenter,
         DedicatedIP::UpstreamState::up},
    };
    for (const auto& c : cases) {
        const DedicatedIP address =
            convert::toDomain(schema<Schemas::DedicatedIp>(dedicatedIpJson(), c.changes));
        EXPECT_EQ(address.status, c.status);
        EXPECT_EQ(address.kind, c.kind);
        EXPECT_EQ(address.upstreamState, c.upstream);
    }
    // The record still names no kind, so usage is carried over without one being given.
    const DedicatedIP residential = convert::toDomain(schema<Schemas::DedicatedIp>(
        dedicatedIpJson(), {{"usage", QJsonObject{{"capBytes", 10},
                                                  {"resetsAt", "2024-06-01T09:30:00Z"},
                                                  {"topUpAvailable", true},
                                                  {"usedBytes", 4}}},
                            {"storeBilled", true}}));
    // Usage puts used before cap: 4 of 10 bytes here, the reverse of the order in the JSON above.
    EXPECT_EQ(residential.usage, (DedicatedIP::Usage{4, 10, kEnd, true}));
    EXPECT_TRUE(residential.storeBilled);
}

TEST(DeviceConversion, PlacementAdviceDropsEmptyListsAndReadsItsAction) {
    // The empty arrays are sent explicitly. They must end as empty optionals, just like absent
    // ones, so that callers have a single form of "no servers" to handle.
    const DevicePlacement move =
        convert::toDomain(schema<Schemas::DevicePlacement>(placementJson(), {{"dns", QJsonArray()},
                                                                             {"pauseDns", QJsonArray()},
                                                                             {"stopReason", "device_limit"},
                                                                             {"phishingProtection", "off"},
                                                                             {"adFilter", true}}));
    EXPECT_EQ(move.action, DevicePlacement::Action::move);
    // The plain number 90 is read as seconds.
    EXPECT_EQ(move.checkAfter, std::chrono::duration<double>(90));
    EXPECT_EQ(move.stopReason, QStringLiteral("device_limit"));
    EXPECT_FALSE(move.dns);
    EXPECT_FALSE(move.pauseDNS);
    // Protection is built from the phishing level and ad filter sent above. The last two values,
    // false and empty, stand for members that weren't sent.
    EXPECT_EQ(move.protection, (AppliedProtection{true, PhishingProtection::off, false, std::nullopt}));

    const DevicePlacement stay = convert::toDomain(schema<Schemas::DevicePlacement>(
        placementJson(),
        {{"action", "hop"}, {"dns", QJsonArray{"10.0.0.1"}}, {"pauseDns", QJsonArray{"9.9.9.9"}}}));
    // An unknown action, "hop", is read as stay, so a device is not moved on advice the client
    // can't interpret.
    EXPECT_EQ(stay.action, DevicePlacement::Action::stay);
    EXPECT_EQ(stay.dns, QList<QString>{QStringLiteral("10.0.0.1")});
    EXPECT_EQ(stay.pauseDNS, QList<QString>{QStringLiteral("9.9.9.9")});
    // With neither a phishing level nor an ad filter in the record there is no protection value at
    // all, rather than one with everything off.
    EXPECT_FALSE(stay.protection);
}
