/*
 * Runs the service status, web handoff, referral and add-on calls of a signed-in account against a
 * scripted local server and compares the resulting values with hand-written ones. The builders
 * below produce the JSON bodies, a test registers them for a path, and the awaited call turns them
 * into domain values. An answer set with on() serves repeated calls, while sequence() hands out
 * its answers in turn, so calls that use it must stay in the order of the script. Refusals are
 * checked by type: a problem answer, an undocumented success status and a body that cannot be
 * decoded each raise a different error.
 */
#include "FacadeAccount.h"

#include "API/Runtime/Output.h"
#include "Coding/CodingErrors.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::facadetest;
using corvane::test::await;

namespace {

using StatusCalls = SignedInAccount;
using Level = ServiceStatus::Level;

const QString kReferral = QStringLiteral("/v1/me/referral");
const QString kClaim = QStringLiteral("/v1/me/referral/claim");
const QString kAddons = QStringLiteral("/v1/plans/addons");

// There is no firstName here, which makes the bare body the case of an invite without a name; a
// test that needs one inserts it. The two dates differ so that a mix-up shows: the expected values
// below use joinedAt, not grantedAt.
QJsonObject inviteBody(const QString& id, const QString& status) {
    return {{"bytes", 1'073'741'824},
            {"grantedAt", "2027-05-03T09:30:00Z"},
            {"id", id},
            {"joinedAt", "2027-05-01T09:30:00Z"},
            {"status", status}};
}

// The byte amounts are 1, 3 and 5 GiB for reward, balance and earnings, so swapped fields are
// noticed. The last two also exceed a signed 32-bit integer: 5 GiB cut to 32 bits would come out
// as 1 GiB. The LL suffix makes the literals match the qint64 constructor of QJsonValue exactly,
// even where a plain literal of that size has type long.
QJsonObject referralBody(const QString& link, const QJsonArray& invites = {}) {
    return {{"balanceBytes", 3'221'225'472LL},
            {"canClaim", true},
            {"cap", 10},
            {"capped", false},
            {"code", "ADA1"},
            {"converted", 2},
            {"earnedBytes", 5'368'709'120LL},
            {"enabled", true},
            {"freeMonthsEarned", 1},
            {"invited", 4},
            {"invites", invites},
            {"link", link},
            {"pending", 2},
            {"rewardBytes", 1'073'741'824}};
}

// One record describes one billing interval, so an add-on sold monthly and yearly needs two
// records with the same code. The product identifier joins code and interval, for example
// "extra_ip.month", which shows in a result which record it came from.
QJsonObject addonRecord(const QString& code, const QString& name, const QString& interval, qint64 amount) {
    return {{"amountMinor", amount},
            {"appStoreProducts",
             QJsonArray{QJsonObject{
                 {"interval", interval}, {"productId", code + "." + interval}, {"renews", true}}}},
            {"availableOn", QJsonArray{"plus", "teams"}},
            {"code", code},
            {"currency", "USD"},
            {"description", "For " + name},
            {"interval", interval},
            {"name", name}};
}

} // namespace

// An incident's progress word and its resolution time are set against each other on purpose, to
// show that the result follows only the time.
TEST_F(StatusCalls, TheStatusPageKeepsLevelsAndOrderAndDropsIncidentProgress) {
    // Incident i-1 says "resolved" without a resolvedAt, and i-2 says "investigating" although it
    // has one. The first must come out with no resolution time and the second with its time,
    // whatever the status word says.
    const QJsonObject status{
        {"components",
         QJsonArray{
             QJsonObject{
                 {"group", "payments"}, {"id", "c-1"}, {"name", "Card payments"}, {"status", "outage"}},
             QJsonObject{
                 {"group", "locations"}, {"id", "c-2"}, {"name", "Lagos"}, {"status", "maintenance"}}}},
        {"incidents", QJsonArray{QJsonObject{{"id", "i-1"},
                                             {"impact", "outage"},
                                             {"startedAt", "2027-05-01T09:30:00Z"},
                                             {"status", "resolved"},
                                             {"title", "Payments down"},
                                             {"update", "Fixed."}},
                                 QJsonObject{{"id", "i-2"},
                                             {"impact", "degraded"},
                                             {"resolvedAt", "2027-05-02T10:00:00Z"},
                                             {"startedAt", "2027-05-01T09:30:00Z"},
                                             {"status", "investigating"},
                                             {"title", "Slow Lagos"},
                                             {"update", "Looking."}}}},
        {"overall", "degraded"},
        {"updatedAt", "2027-05-02T10:00:00Z"}};
    // Three answers for three calls: a full page, a page with empty lists, and a failure. Moving
    // one of the calls below would pair it with the wrong answer.
    a.server.sequence("GET", QStringLiteral("/v1/status"),
                      {dataResponse(200, status),
                       dataResponse(200, QJsonObject{{"components", QJsonArray{}},
                                                     {"incidents", QJsonArray{}},
                                                     {"overall", "maintenance"},
                                                     {"updatedAt", "2027-05-02T10:00:00Z"}}),
                       ScriptedResponse::problem(500, "internal_error")});

    // Components and incidents keep the order of the answer. The times are seconds since 1970 in
    // UTC: 2027-05-01T09:30:00Z is 1,809,163,800, and 2027-05-02T10:00:00Z lies 88,200 seconds
    // later at 1,809,252,000.
    EXPECT_EQ(
        await(a.api->getServiceStatus()),
        (ServiceStatus{Level::degraded,
                       {{QStringLiteral("c-1"), QStringLiteral("Card payments"), QStringLiteral("payments"),
                         Level::outage},
                        {QStringLiteral("c-2"), QStringLiteral("Lagos"), QStringLiteral("locations"),
                         Level::maintenance}},
                       {{QStringLiteral("i-1"), QStringLiteral("Payments down"), QStringLiteral("Fixed."),
                         Level::outage, at(1'809'163'800), std::nullopt},
                        {QStringLiteral("i-2"), QStringLiteral("Slow Lagos"), QStringLiteral("Looking."),
                         Level::degraded, at(1'809'163'800), at(1'809'252'000)}},
                       at(1'809'252'000)}));
    // Empty lists are a valid page. The overall level is read from the answer and not worked out
    // from components, of which there are none here.
    EXPECT_EQ(await(a.api->getServiceStatus()),
              (ServiceStatus{Level::maintenance, {}, {}, at(1'809'252'000)}));
    EXPECT_EQ(errorOf<APIProblem>(a.api->getServiceStatus()).status, 500);
}

TEST_F(StatusCalls, AWebHandoffReturnsOnlyTheToken) {
    // Both bodies are well formed and differ only in token and status, so the outcome of the
    // second call depends on the 201 alone.
    a.server.sequence(
        "POST", QStringLiteral("/v1/auth/handoff"),
        {dataResponse(200, QJsonObject{{"expiresAt", "2027-05-02T10:01:00Z"}, {"token", "hand-1"}}),
         dataResponse(201, QJsonObject{{"expiresAt", "2027-05-02T10:01:00Z"}, {"token", "hand-2"}})});

    EXPECT_EQ(await(a.api->startWebHandoff()), QStringLiteral("hand-1"));
    // Only the documented 200 counts as success. Another 2xx is refused even with a usable token
    // in it, and the error names the case that was expected.
    EXPECT_EQ(errorOf<api::UnexpectedResponseError>(a.api->startWebHandoff()).expectedCase(),
              QStringLiteral("ok"));

    // The refused call is recorded too, because its request did reach the server; hence two
    // entries.
    const auto sent = a.server.requests("POST", QStringLiteral("/v1/auth/handoff"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].body.isEmpty());
    EXPECT_EQ(sent[0].header("Authorization"), QByteArray("Bearer access-1"));
    // The request has no body but still carries an idempotency key, as it creates something on the
    // service.
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
}

TEST_F(StatusCalls, AReferralFallsBackToTheWebsiteAndToPendingInvites) {
    struct Case {
        QString link;
        QUrl expected;
    };
    // Besides the good link there are three ways to end up at the website: no link, a link that
    // QUrl rejects because of the space in its host, and a relative one. The last parses as a
    // valid QUrl, so checking validity alone would let it through; it has no scheme or host to
    // open.
    const QList<Case> links{
        {QStringLiteral("https://corvanevpn.com/r/ADA1"),
         QUrl(QStringLiteral("https://corvanevpn.com/r/ADA1"))},
        {QString(), QUrl(QStringLiteral("https://corvanevpn.com"))},
        {QStringLiteral("https://exa mple.com/r/ADA1"), QUrl(QStringLiteral("https://corvanevpn.com"))},
        {QStringLiteral("r/ADA1"),
         QUrl(QStringLiteral("https://corvanevpn.com"))}, // relative: nothing to open
    };
    // The four invites cover a name that is present, names that are missing, and the status
    // "expired". That status has no value of its own in the result and is read as pending, so one
    // unfamiliar word does not fail the whole referral.
    QJsonObject named = inviteBody(QStringLiteral("r-1"), QStringLiteral("granted"));
    named.insert(QStringLiteral("firstName"), QStringLiteral("Bo"));
    const QJsonArray invites{named, inviteBody(QStringLiteral("r-2"), QStringLiteral("capped")),
                             inviteBody(QStringLiteral("r-3"), QStringLiteral("pending")),
                             inviteBody(QStringLiteral("r-4"), QStringLiteral("expired"))};

    for (const Case& c : links) {
        // Adds the link to failure messages, since the assertions in the loop are the same for
        // each case.
        SCOPED_TRACE(c.link.toStdString());
        // Registers a new answer on each pass, replacing the one from the pass before.
        a.server.on("GET", kReferral, dataResponse(200, referralBody(c.link, invites)));
        const Referral referral = await(a.api->getReferral());
        EXPECT_EQ(referral.link, c.expected);
        // The full comparison is repeated for each link to show that falling back to the website
        // changes nothing but the link.
        EXPECT_EQ(referral, (Referral{true,
                                      QStringLiteral("ADA1"),
                                      c.expected,
                                      1'073'741'824,
                                      4,
                                      2,
                                      5'368'709'120LL,
                                      3'221'225'472LL,
                                      10,
                                      false,
                                      true,
                                      {{QStringLiteral("r-1"), QStringLiteral("Bo"),
                                        ReferralInvite::Status::granted, 1'073'741'824, at(1'809'163'800)},
                                       {QStringLiteral("r-2"), std::nullopt, ReferralInvite::Status::capped,
                                        1'073'741'824, at(1'809'163'800)},
                                       {QStringLiteral("r-3"), std::nullopt, ReferralInvite::Status::pending,
                                        1'073'741'824, at(1'809'163'800)},
                                       {QStringLiteral("r-4"), std::nullopt, ReferralInvite::Status::pending,
                                        1'073'741'824, at(1'809'163'800)}}}));
    }
}

TEST_F(StatusCalls, AClaimedCodeIsSentTrimmedAndReturnsTheReward) {
    a.server.on("POST", kClaim, dataResponse(200, QJsonObject{{"rewardBytes", 5'368'709'120LL}}));
    // Whitespace is removed at both ends only: "\t\r\nBO 22 \r\n" becomes "BO 22" with its inner
    // space kept. Input that is blank or null is still sent, as an empty string, which leaves the
    // verdict to the service.
    const QList<std::pair<QString, QString>> codes{
        {QStringLiteral(" ADA1\n"), QStringLiteral("ADA1")},
        {QStringLiteral("\t\r\nBO 22 \r\n"), QStringLiteral("BO 22")},
        {QStringLiteral("\n"), QString()},
        {QString(), QString()},
    };

    for (const auto& [typed, sent] : codes) {
        SCOPED_TRACE(typed.toStdString());
        // The reward is larger than 32 bits can hold, so it has to stay a 64-bit number all the
        // way from the JSON to the caller.
        EXPECT_EQ(await(a.api->claimReferral(typed)), 5'368'709'120LL);
        // Takes the latest request of any path, which is the claim just awaited. The server's list
        // grows with each pass, so a fixed index would not do.
        EXPECT_EQ(a.server.requests().last().json().object(), QJsonObject({{"code", sent}}));
    }

    a.server.on("POST", kClaim, ScriptedResponse::problem(409, "already_claimed"));
    EXPECT_EQ(errorOf<APIProblem>(a.api->claimReferral(QStringLiteral("ADA1"))).status, 409);
}

TEST_F(StatusCalls, AddOnRecordsMergeByCodeInTheOrderCodesFirstAppear) {
    // Five records with three codes, interleaved so that records with the same code are not
    // neighbours. Merging only adjacent records would give five add-ons instead of three.
    a.server.on("GET", kAddons,
                dataResponse(200, QJsonArray{addonRecord("extra_ip", "Extra IP", "month", 500),
                                             addonRecord("extra_devices", "More devices", "month", 200),
                                             addonRecord("extra_ip", "Extra IP yearly", "year", 5000),
                                             addonRecord("residential_gb", "Residential data", "month", 900),
                                             addonRecord("extra_devices", "More devices", "year", 2000)}));

    const QList<Addon> addons = await(a.api->listAddons());

    // The indexing below needs exactly three entries, so the test stops here if the merge went
    // wrong.
    ASSERT_EQ(addons.size(), 3);
    // The first record of a code supplies name, description and store products: "Extra IP yearly"
    // and "extra_ip.year" do not appear. Later records add only their price, here 5000 for the
    // year after 500 for the month.
    EXPECT_EQ(addons[0],
              (Addon{AddonCode::extraIP,
                     QStringLiteral("Extra IP"),
                     QStringLiteral("For Extra IP"),
                     {QStringLiteral("plus"), QStringLiteral("teams")},
                     {{QStringLiteral("extra_ip.month"), QStringLiteral("month"), true, false, {}}},
                     {{AddonCode::extraIP, BillingInterval::month, Money{500, QStringLiteral("USD")}, {}},
                      {AddonCode::extraIP, BillingInterval::year, Money{5000, QStringLiteral("USD")}, {}}}}));
    // This code first appears in the second record and therefore takes second place, although its
    // yearly price comes last in the answer.
    EXPECT_EQ(addons[1].code, AddonCode::extraDevices);
    EXPECT_EQ(addons[1].prices.size(), 2);
    EXPECT_EQ(addons[1].prices[1].interval, BillingInterval::year);
    // The wire code "residential_gb" and the enumerator are named differently, so the mapping
    // between them is checked explicitly.
    EXPECT_EQ(addons[2].code, AddonCode::residentialData);
    EXPECT_EQ(addons[2].prices.size(), 1);
}

TEST_F(StatusCalls, AnUnknownAddOnFailsTheCatalogueAndAnEmptyOneIsEmpty) {
    // The first list mixes a known code with an unknown one, to show what happens to the good
    // record next to it.
    a.server.sequence("GET", kAddons,
                      {dataResponse(200, QJsonArray{addonRecord("extra_ip", "Extra IP", "month", 500),
                                                    addonRecord("gift_card", "Gift", "month", 100)}),
                       dataResponse(200, QJsonArray{}), ScriptedResponse::problem(500, "internal_error")});

    // One unknown code fails the complete list; the valid extra_ip record is not returned on its
    // own. Unlike an invite status, an add-on code has no fallback.
    EXPECT_THROW(await(a.api->listAddons()), coding::DecodingError);
    // An empty list is a correct answer and must stay distinct from the failures before and after
    // it.
    EXPECT_TRUE(await(a.api->listAddons()).isEmpty());
    EXPECT_EQ(errorOf<APIProblem>(a.api->listAddons()).status, 500);
}
