// Where these schemas depart from the general rules, or where a reader could easily get them
// wrong: free texts beside closed lists, distinct types with equal members, payloads that are
// written with only what was given, envelopes of every form, and free-form content kept whole.

#include "API/Schemas/AccessSchemas.h"
#include "API/Schemas/CheckoutSchemas.h"
#include "API/Schemas/DedicatedIpSchemas.h"
#include "API/Schemas/DeviceSchemas.h"
#include "API/Schemas/NotificationSchemas.h"
#include "API/Schemas/PhoneSchemas.h"
#include "API/Schemas/ReferralSchemas.h"
#include "API/Schemas/SessionSchemas.h"
#include "API/Schemas/SignInPayloads.h"
#include "API/Schemas/StatusSchemas.h"
#include "API/Schemas/SubscriptionSchemas.h"
#include "API/Schemas/TeamBillingSchemas.h"
#include "API/Schemas/TeamSchemas.h"
#include "API/Schemas/ThreatSchemas.h"
#include "API/Schemas/TwoFactorSchemas.h"
#include "SchemaChecks.h"

#include <type_traits>

using namespace corvane::coding;
using namespace corvane::Components::Schemas;
using corvane::test::readingFailure;
using K = DecodingError::Kind;

namespace {

// One row of a refusal table. The failure is computed while the caller builds the list, so a row
// holds the outcome of a read and not the body that was read, and the label is what ties it back
// to its case.
struct Broken {
    const char* label;
    // Empty when the body was read without an error, which for these rows is itself the fault to
    // report.
    std::optional<DecodingError> failure;
    K kind;
    // The place of the error counted from the outermost value: member names joined by dots, list
    // positions in brackets from 0, as in data[0].checks[0].result. For a missing key the path
    // ends at the object that lacks it, so a transfer without expiresAt gives just "transfer".
    const char* path;
};

// Checks that each body was refused for the expected reason at the expected place. It has to
// return void because of the ASSERT inside, which leaves only this function: a row that was read
// by mistake hides the rows after it, while the calling test goes on.
void expectBroken(std::initializer_list<Broken> cases) {
    for (const Broken& c : cases) {
        // The trace lasts for one turn of the loop, so a failure below is printed with the label
        // of its own row. Without it every failure would point at the same two lines.
        SCOPED_TRACE(c.label);
        // This has to come before the two checks below, which dereference the optional.
        ASSERT_TRUE(c.failure) << "read although broken";
        EXPECT_EQ(c.failure->kind(), c.kind) << c.failure->what();
        EXPECT_EQ(c.failure->codingPath(), QString::fromLatin1(c.path));
    }
}

// The base bodies from here to kStatus hold just the members their schemas require, the same keys
// that the member tests list as required. A test can therefore add an optional member without
// first removing one, and each change stays the only difference from a readable body.
const QByteArray kPlacement = R"({"action":"stay","checkAfterSeconds":300})";
const QByteArray kAccess = R"({"active":true,"dedicatedIps":{"personal":0,"teams":[]},"deviceLimit":5,
    "devicesUsed":0,"source":"personal_plan"})";
const QByteArray kDedicatedIp =
    R"({"address":"","canManage":false,"checks":[],"currency":"USD","healthScore":0,
    "id":"dip_1","included":true,"leasedAt":"2026-02-01T00:00:00Z","locationCode":"lon","memberIds":[],
    "members":[],"monthlyAmountMinor":0,"owner":{"id":"usr_1","kind":"user","name":"Ada"},"status":"allocating"})";
// Tests alter these bodies by exact text, such as "addons":[] or "active" with its quotes.
// QByteArray::replace does nothing when the text is not found, so a space added here would leave
// the body unchanged and make those tests fail far from the cause.
const QByteArray kSubscription = R"({"addons":[],"amountMinor":999,"cancelAtPeriodEnd":false,"currency":"USD",
    "currentPeriodEnd":"2026-04-01T00:00:00Z","currentPeriodStart":"2026-03-01T00:00:00Z","deviceLimit":5,
    "id":"sub_1","interval":"month","planCode":"plus","priceId":"price_1","renewMethod":"card",
    "status":"active"})";
const QByteArray kTeam = R"({"billedToYou":false,"billingOwnerName":"Ada","createdAt":"2026-01-02T00:00:00Z",
    "currentRole":"owner","defaultDeviceLimit":3,"id":"team_1","memberCount":1,"name":"Ops","paidSeats":1,
    "planActive":true,"seatsUsed":1})";
const QByteArray kCheckout = R"({"createdAt":"2026-03-05T14:30:00Z","currency":"NGN","gateway":"paystack",
    "grossMinor":0,"id":"chk_1","kind":"renewal","lines":[],"method":"card","netMinor":0,
    "status":"processing","vatMinor":0,"vatRateBp":0})";
const QByteArray kStatus = R"({"components":[],"incidents":[],"overall":"operational",
    "updatedAt":"2026-03-05T12:00:00Z"})";

// Adds one member by cutting the body at its last closing brace, which is that of the outer
// object: {"a":1} with "b":2 becomes {"a":1,"b":2}. The body needs at least one member already, or
// the comma would follow the opening brace, and the new key must not be there yet, since nothing
// checks for a duplicate.
QByteArray with(const QByteArray& body, const QByteArray& member) {
    return body.left(body.lastIndexOf('}')) + ',' + member + '}';
}

} // namespace

TEST(AccountSchemaEdges, FreeTextsTakeAnyValueWhereClosedListsRefuseOne) {
    // The copy is needed because replace changes the array it is called on, and the base bodies
    // are const and shared by several tests. Getting "hop" back unchanged shows that the text is
    // kept as it came, so code that acts on it must expect words it does not know.
    EXPECT_EQ(decodeJsonBytes<DevicePlacement>(QByteArray(kPlacement).replace("stay", "hop")).action,
              QStringLiteral("hop"));
    EXPECT_EQ(
        decodeJsonBytes<DedicatedIp>(QByteArray(kDedicatedIp).replace("allocating", "migrating")).status,
        QStringLiteral("migrating"));
    // The quotes are part of the searched text, so only the whole value is swapped. In the same
    // record currency is a closed list, as the lower-case row further down shows.
    EXPECT_EQ(
        decodeJsonBytes<Subscription>(QByteArray(kSubscription).replace(R"("active")", R"("paused")")).status,
        QStringLiteral("paused"));
    // The base team has no such member, so it is added and not replaced. An absent value would not
    // compare equal to the text, so this also shows that the member was read.
    EXPECT_EQ(
        decodeJsonBytes<Team>(with(kTeam, R"("minPhishingProtection":"paranoid")")).minPhishingProtection,
        QStringLiteral("paranoid"));
    EXPECT_EQ(decodeJsonBytes<ThreatCheck>(R"({"blocked":false,"domain":"a.example","zone":"adult"})").zone,
              QStringLiteral("adult"));

    // A closed list belongs to its own member: plan_expired is refused as a stopReason here, while
    // Access reads it as a connectProblem. Matching is exact in case and spelling, so "usd",
    // "Owner" and the case name extraIp fail. A number such as 30.5 where whole seconds are wanted
    // is dataCorrupted and not typeMismatch, as it is still a number. The last two rows leave a
    // key out and expect keyNotFound.
    expectBroken({
        {"stop reason that is only a failure reason",
         readingFailure<DevicePlacement>(with(kPlacement, R"("stopReason":"plan_expired")")),
         K::dataCorrupted, "stopReason"},
        {"connect problem other than an expired plan",
         readingFailure<Access>(with(kAccess, R"("connectProblem":"device_limit")")), K::dataCorrupted,
         "connectProblem"},
        {"health check result outside its list",
         readingFailure<DataListDedicatedIp>("{\"data\":[" +
                                             QByteArray(kDedicatedIp)
                                                 .replace(R"("checks":[])",
                                                          R"("checks":[{"checkedAt":
            "2026-03-05T06:00:00Z","detail":"d","id":"c","kind":"bank","result":"unknown","target":"t"}])") +
                                             "]}"),
         K::dataCorrupted, "data[0].checks[0].result"},
        {"currency in lower case",
         readingFailure<Subscription>(QByteArray(kSubscription).replace("USD", "usd")), K::dataCorrupted,
         "currency"},
        {"add-on code by its case name",
         readingFailure<Subscription>(
             QByteArray(kSubscription).replace(R"("addons":[])", R"("addons":[{"amountMinor":1,
            "code":"extraIp","quantity":1}])")),
         K::dataCorrupted, "addons[0].code"},
        {"role with a capital", readingFailure<Team>(QByteArray(kTeam).replace(R"("owner")", R"("Owner")")),
         K::dataCorrupted, "currentRole"},
        {"status level unknown",
         readingFailure<ServiceStatus>(QByteArray(kStatus).replace(R"("components":[])", R"("components":[{
            "group":"service","id":"api","name":"API","status":"down"}])")),
         K::dataCorrupted, "components[0].status"},
        {"card brand in capitals",
         readingFailure<SavedCard>(QByteArray(R"({"brand":"VISA","currency":"USD","expMonth":1,"expYear":2030,
            "gateway":"paystack","id":"c","isDefault":false,"last4":"4242"})")),
         K::dataCorrupted, "brand"},
        {"browser session kind in another case",
         readingFailure<BrowserSession>(QByteArray(R"({"createdAt":"2026-02-01T10:00:00Z","current":false,
            "id":"s","ipMasked":"x","kind":"App","label":"l","lastActiveAt":"2026-02-01T10:00:00Z",
            "location":"l","trusted":false})")),
         K::dataCorrupted, "kind"},
        {"factor kind that is only a method", readingFailure<DataMfaOverview>(QByteArray(R"({"data":{
            "enabled":true,"factors":[{"createdAt":"2026-01-10T10:00:00Z","id":"f","kind":"recovery_code",
            "label":"l"}],"recoveryCodesRemaining":8,"required":false}})")),
         K::dataCorrupted, "data.factors[0].kind"},
        {"whole seconds given a fraction",
         readingFailure<RequestOtpResult>(
             QByteArray(R"({"email":"a@example.com","expiresInSeconds":600,"resendAfterSeconds":30.5})")),
         K::dataCorrupted, "resendAfterSeconds"},
        {"transfer without its expiry",
         readingFailure<Checkout>(with(kCheckout, R"("transfer":{"accountName":"A",
            "accountNumber":"1","bankName":"B"})")),
         K::keyNotFound, "transfer"},
        {"member without the location of an IP",
         readingFailure<TeamMember>(QByteArray(R"({"dedicatedIps":[{"address":"a","id":"i"}],"deviceLimit":1,
            "devicesInUse":0,"email":"e","id":"m","invitedAt":"2026-01-03T00:00:00Z","mfaEnabled":false,
            "name":"n","role":"member","status":"invited"})")),
         K::keyNotFound, "dedicatedIps[0]"},
    });
}

TEST(AccountSchemaEdges, LookAlikeSchemasStayTypesOfTheirOwn) {
    // Same members, keys and presence; never one type, so never compared or converted by accident.
    static_assert(!std::is_same_v<DataAllowance, FreeAllowance>);
    // Checked while compiling: if one of the two became an alias of the other, the build would
    // stop here and no test would need to run.
    static_assert(!std::is_same_v<AppleWebStartResult, GoogleStartResult>);
    static_assert(!std::is_same_v<UpdateTeamPayload::MinPhishingProtectionPayload,
                                  UpdateDevicePayload::PhishingProtectionPayload>);
    // The export's content is not the passkey options, though both hold a free-form "data".
    static_assert(!std::is_same_v<DataExportContent, DataOptions>);

    // The optional resetsAt is left out, so both types are also compared in how they write an
    // absent member.
    const QByteArray allowance = R"({"exhausted":true,"limitBytes":100,"usedBytes":40})";
    // The two values cannot be compared directly, being of different types, so the bytes they
    // write are compared instead.
    EXPECT_EQ(encodeJsonBytes(decodeJsonBytes<DataAllowance>(allowance)),
              encodeJsonBytes(decodeJsonBytes<FreeAllowance>(allowance)));
}

TEST(AccountSchemaEdges, PayloadsWriteOnlyWhatWasGiven) {
    // Both members of this payload are optional, so a default-constructed one writes an empty
    // object, with no nulls for what was not set.
    EXPECT_EQ(encodeJsonBytes(RequestOtpPayload{}), "{}");
    // The designated initializer leaves email unset, and the key stays out. The case stepUp is
    // written as step_up: the word on the wire is not the name of the case.
    EXPECT_EQ(encodeJsonBytes(RequestOtpPayload{.purpose = RequestOtpPayload::PurposePayload::stepUp}),
              R"({"purpose":"step_up"})");
    EXPECT_EQ(encodeJsonBytes(PasskeyOptionsPayload{}), "{}");
    EXPECT_EQ(encodeJsonBytes(CancelSubscriptionPayload{}), "{}");
    EXPECT_EQ(encodeJsonBytes(CancelSubscriptionPayload{.refund = true}), R"({"refund":true})");
    // An absent refund and a refund of false are different values, and code must not treat them as
    // one.
    const auto refundFalse = decodeJsonBytes<CancelSubscriptionPayload>(R"({"refund":false})");
    // This asks whether the optional holds a value, not whether the refund is true; here it holds
    // false and the check passes.
    ASSERT_TRUE(refundFalse.refund);
    EXPECT_FALSE(refundFalse == CancelSubscriptionPayload{});
    EXPECT_EQ(encodeJsonBytes(
                  RenewalMethodPayload{.renewMethod = RenewalMethodPayload::RenewMethodPayload::appStore}),
              R"({"renewMethod":"app_store"})");
    // seatsAtRenewal is required, so it is written even when nobody set it. An untouched payload
    // therefore sends 0 seats, and a caller has to fill it in before sending.
    EXPECT_EQ(encodeJsonBytes(UpdateTeamsBillingPayload{}), R"({"seatsAtRenewal":0})");
    // A given false must reach the output. An encoder that tested the value and not its presence
    // would drop it and write {}.
    EXPECT_EQ(encodeJsonBytes(UpdateTeamPayload{.allowPhishingPause = false}),
              R"({"allowPhishingPause":false})");
    EXPECT_EQ(encodeJsonBytes(UpdateMemberPayload{.role = UpdateMemberPayload::RolePayload::admin}),
              R"({"role":"admin"})");
    EXPECT_EQ(encodeJsonBytes(ThreatReportPayload{.domain = QStringLiteral("news.example"),
                                                  .kind = ThreatReportPayload::KindPayload::falsePositive}),
              R"({"domain":"news.example","kind":"false_positive"})");
    // The expected text is compared byte by byte, so the order of the members and the lack of
    // spaces count too. The optional members of this payload, such as deviceId and locale, were
    // not set and leave no trace.
    EXPECT_EQ(
        encodeJsonBytes(RegisterPushTokenPayload{.installationId = QStringLiteral("i"),
                                                 .platform = RegisterPushTokenPayload::PlatformPayload::macos,
                                                 .token = QStringLiteral("0a")}),
        R"({"installationId":"i","platform":"macos","token":"0a"})");

    // Optional nested records: an empty card is a card with nothing in it, not an absent one.
    const auto checkout = decodeJsonBytes<Checkout>(with(kCheckout, R"("card":{})"));
    // Stops the test before the next line dereferences an empty optional.
    ASSERT_TRUE(checkout.card);
    EXPECT_EQ(*checkout.card, CheckoutCardDetails{});
    EXPECT_FALSE(checkout.transfer || checkout.ussd);
}

TEST(AccountSchemaEdges, NullableAndOptionalRecordsReadNullAsAbsent) {
    // In a nullable envelope null is a valid answer meaning that there is no export, so the read
    // succeeds with data empty.
    const auto none = decodeJsonBytes<DataNullableDataExport>(R"({"data":null})");
    EXPECT_FALSE(none.data);
    // Null is not written back: {"data":null} comes out as {}. Both forms read the same, so
    // nothing is lost in meaning, but the bytes differ from those received.
    EXPECT_EQ(encodeJsonBytes(none), "{}");
    const auto ready = decodeJsonBytes<DataNullableDataExport>(
        R"({"data":{"id":"exp_1","requestedAt":"2026-03-05T14:00:00Z","status":"ready"}})");
    ASSERT_TRUE(ready.data);
    // A status of "ready" without readyAt is still read. The schema does not check one member
    // against another, so a caller has to test readyAt before using it.
    EXPECT_FALSE(ready.data->readyAt);
    // A missing key gives the same result as the null above.
    EXPECT_FALSE(decodeJsonBytes<DataNullableSubscription>("{}").data);

    const auto billing = decodeJsonBytes<TeamsBilling>(
        R"({"heldIps":0,"ipGraceDays":7,"paidSeats":1,"seatsAtRenewal":1,"seatsUsed":1,"subscription":null,
        "teamCount":1})");
    EXPECT_FALSE(billing.subscription);
    // An optional record may be absent, but one that is present has to be whole: the currency
    // turned into the number 7 fails the entire read and does not leave the subscription empty.
    // The quotes around USD are replaced along with it, which is what makes the value a number.
    // For export content data is required, so null gives valueNotFound and a list gives
    // typeMismatch.
    expectBroken({
        {"billing with a broken subscription",
         readingFailure<DataTeamsBilling>(
             R"({"data":{"heldIps":0,"ipGraceDays":7,"paidSeats":1,"seatsAtRenewal":1,
            "seatsUsed":1,"subscription":)" +
             QByteArray(kSubscription).replace(R"("USD")", "7") + R"(,"teamCount":1}})"),
         K::typeMismatch, "data.subscription.currency"},
        {"export content that is a list", readingFailure<DataExportContent>(QByteArray(R"({"data":[]})")),
         K::typeMismatch, "data"},
        {"export content that is null", readingFailure<DataExportContent>(QByteArray(R"({"data":null})")),
         K::valueNotFound, "data"},
    });
}

TEST(AccountSchemaEdges, ExportContentKeepsEveryMemberAsItCame) {
    // One entry for each JSON kind, with 3 beside "3" to tell a number from a text. The member
    // "extra" stands outside data, which makes it unknown to the envelope and not part of the
    // content.
    const QByteArray body = R"({"data":{"count":3,"ratio":3.5,"digit":"3","none":null,"flag":false,
        "list":[1,{"x":[]}],"nested":{"deep":{"deeper":"yes"}}},"extra":1})";
    const auto content = decodeJsonBytes<DataExportContent>(body);
    // A const reference into content: reading an unknown key through it returns an undefined
    // value, where a mutable QJsonObject could insert the key.
    const QJsonObject& entries = content.data.additionalProperties;
    // The count includes "none", so a reader that dropped nulls would give 6.
    EXPECT_EQ(entries.size(), 7);
    // A key that was dropped would read as undefined, for which isNull is false, so this proves
    // that the null itself was kept.
    EXPECT_TRUE(entries[u"none"].isNull());
    const QJsonObject written = encodeJson(content).toObject();
    // Only data is written, so "extra" was dropped on the way through.
    EXPECT_EQ(written.keys(), QStringList{QStringLiteral("data")});
    // Compared as objects and not as bytes, since the spaces and line breaks of the body above
    // need not survive.
    EXPECT_EQ(written[u"data"].toObject(), corvane::test::jsonObject(body)[u"data"].toObject());
    // An empty object is content with no entries and is written as such, unlike the empty nullable
    // envelope, which loses its key.
    EXPECT_EQ(encodeJsonBytes(decodeJsonBytes<DataExportContent>(R"({"data":{}})")), R"({"data":{}})");
}

TEST(AccountSchemaEdges, OrderOfListsCountsForEquality) {
    const QByteArray addonA = R"({"amountMinor":1,"code":"extra_ip","quantity":1})";
    const QByteArray addonB = R"({"amountMinor":2,"code":"extra_devices","quantity":1})";
    // Both add-ons go into the empty list by replacing its text; the second body differs from this
    // one only in their order.
    const auto ab = decodeJsonBytes<Subscription>(
        QByteArray(kSubscription).replace(R"("addons":[])", "\"addons\":[" + addonA + ',' + addonB + ']'));
    const auto ba = decodeJsonBytes<Subscription>(
        QByteArray(kSubscription).replace(R"("addons":[])", "\"addons\":[" + addonB + ',' + addonA + ']'));
    EXPECT_FALSE(ab == ba);
    EXPECT_EQ(ab, decodeJsonBytes<Subscription>(encodeJsonBytes(ab)));
    // Equal values have to give equal hashes, or lookups in hashed containers would miss them.
    // Nothing is asked of the hash of ba, because different values may share one.
    EXPECT_EQ(hashValue(ab), hashValue(decodeJsonBytes<Subscription>(encodeJsonBytes(ab))));

    // Two records differing only in a member the client never reads are still different values.
    const auto team = decodeJsonBytes<Access>(with(kAccess, R"("teamId":"team_1")"));
    const auto otherTeam = decodeJsonBytes<Access>(with(kAccess, R"("teamId":"team_2")"));
    EXPECT_FALSE(team == otherTeam);
}

namespace {

// The form of an envelope as it reads: nullable reads {}, a list reads {"data": []}, a single
// envelope reads neither.
template <typename E> char envelopeForm() {
    // This has to be asked first, since accepting {} is what marks a nullable envelope, whatever
    // it holds inside.
    if (!readingFailure<E>(QByteArray("{}")))
        return 'n';
    // An empty list is enough: no element has to be valid, so one body serves for each list
    // envelope.
    if (!readingFailure<E>(QByteArray(R"({"data":[]})")))
        return 'l';
    // What is left when both reads failed. It says only that the type is neither of the other two,
    // not that it can read a valid record.
    return 's';
}

} // namespace

TEST(AccountSchemaEdges, EveryEnvelopeHasItsForm) {
    // The type name is repeated as text because the loop sees only the results. An envelope is
    // covered only when it has a row, so a new one has to be added by hand. DataExportContent
    // counts as single although its content is free-form, because data must be an object and a
    // list is refused.
    const struct {
        const char* name;
        char form;
        char expected;
    } cases[] = {
        {"DataAccess", envelopeForm<DataAccess>(), 's'},
        {"DataAppleWebStartResult", envelopeForm<DataAppleWebStartResult>(), 's'},
        {"DataChangePlanPreview", envelopeForm<DataChangePlanPreview>(), 's'},
        {"DataCheckout", envelopeForm<DataCheckout>(), 's'},
        {"DataClaimedReferral", envelopeForm<DataClaimedReferral>(), 's'},
        {"DataDataExport", envelopeForm<DataDataExport>(), 's'},
        {"DataDedicatedIp", envelopeForm<DataDedicatedIp>(), 's'},
        {"DataDeviceConfigToken", envelopeForm<DataDeviceConfigToken>(), 's'},
        {"DataDevicePlacement", envelopeForm<DataDevicePlacement>(), 's'},
        {"DataEnrolmentResult", envelopeForm<DataEnrolmentResult>(), 's'},
        {"DataExportContent", envelopeForm<DataExportContent>(), 's'},
        {"DataGoogleStartResult", envelopeForm<DataGoogleStartResult>(), 's'},
        {"DataListBrowserSession", envelopeForm<DataListBrowserSession>(), 'l'},
        {"DataListDedicatedIp", envelopeForm<DataListDedicatedIp>(), 'l'},
        {"DataListSavedCard", envelopeForm<DataListSavedCard>(), 'l'},
        {"DataListTeam", envelopeForm<DataListTeam>(), 'l'},
        {"DataListTeamInvitation", envelopeForm<DataListTeamInvitation>(), 'l'},
        {"DataListTeamMember", envelopeForm<DataListTeamMember>(), 'l'},
        {"DataNullableDataExport", envelopeForm<DataNullableDataExport>(), 'n'},
        {"DataNullableSubscription", envelopeForm<DataNullableSubscription>(), 'n'},
        {"DataPhoneVerificationStarted", envelopeForm<DataPhoneVerificationStarted>(), 's'},
        {"DataRecoveryCodes", envelopeForm<DataRecoveryCodes>(), 's'},
        {"DataRequestOtpResult", envelopeForm<DataRequestOtpResult>(), 's'},
        {"DataServiceStatus", envelopeForm<DataServiceStatus>(), 's'},
        {"DataSubscription", envelopeForm<DataSubscription>(), 's'},
        {"DataTeam", envelopeForm<DataTeam>(), 's'},
        {"DataTeamMember", envelopeForm<DataTeamMember>(), 's'},
        {"DataTeamsBilling", envelopeForm<DataTeamsBilling>(), 's'},
        {"DataThreatCheck", envelopeForm<DataThreatCheck>(), 's'},
        {"DataThreatReportReceipt", envelopeForm<DataThreatReportReceipt>(), 's'},
        {"DataWebPayments", envelopeForm<DataWebPayments>(), 's'},
    };
    // EXPECT and not ASSERT, so one wrong envelope does not hide the others.
    for (const auto& c : cases)
        EXPECT_EQ(c.form, c.expected) << c.name;
}
