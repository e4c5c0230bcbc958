// The schemas of sign-in steps, second factors, device placement, access, data export,
// dedicated IPs, teams, subscriptions, checkout, the status page and threat checks read and
// write their members under their exact keys, with the required and optional members the
// service API gives them. The bodies are realistic and complete.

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

using namespace corvane::Components::Schemas;
using corvane::test::expectMembers;

namespace {

// Read here only as a nested value, in the phishingProtectionEnforcedBy of a device placement. The
// pieces in this block are shared so that a record on its own and the same record inside another
// are written alike.
const QByteArray kEnforcedBy = R"({"level":"strict","teamId":"team_1","teamName":"Ops"})";
// The limit is 10 × 1024³ = 10737418240 bytes, above the 4294967295 that 32 unsigned bits can
// hold, so a narrower field would not keep it. The body serves two types, DataAllowance and
// FreeAllowance, and is nested in the placement and the access as well.
const QByteArray kAllowance =
    R"({"exhausted":false,"limitBytes":10737418240,"resetsAt":"2026-04-01T00:00:00.000Z","usedBytes":52428800})";
const QByteArray kMfaFactor = R"({"createdAt":"2026-01-10T10:00:00.000Z","id":"fac_1","kind":"totp",
    "label":"Authenticator","lastUsedAt":"2026-03-01T10:00:00.000Z"})";
// The time has a fraction other than zero, .250, so a conversion that cuts off milliseconds would
// give a different moment.
const QByteArray kRecoveryCodes =
    R"({"codes":["k3v9-2mxp","7qwe-81zz","pl0a-5tt4"],"generatedAt":"2026-03-05T14:30:15.250Z"})";
const QByteArray kCheck = R"({"checkedAt":"2026-03-05T06:00:00.000Z","detail":"Login page reached",
    "id":"chk_1","kind":"bank","result":"warn","target":"bank.example"})";
const QByteArray kMember = R"({"email":"grace@example.com","id":"mem_2","name":"Grace"})";
const QByteArray kOwner = R"({"id":"team_1","kind":"team","name":"Ops"})";
// The cap is 5 × 1024³ = 5368709120 bytes, which again needs more than 32 bits, and the use is
// 1024³, a fifth of it.
const QByteArray kUsage =
    R"({"capBytes":5368709120,"resetsAt":"2026-04-01T00:00:00.000Z","topUpAvailable":true,
    "usedBytes":1073741824})";
// All members are present although only amountMinor, code and quantity are required. As this text
// is also nested in kSubscription, a change here alters the add-on test, the subscription test and
// the team billing test together.
const QByteArray kAddon = R"({"absorbed":false,"amountMinor":150000,"awaitingLocation":true,
    "cancelAtPeriodEnd":false,"code":"residential_ip","devices":2,"expiresAt":"2026-06-01T00:00:00.000Z",
    "quantity":1,"slot":3,"source":"google_play"})";
const QByteArray kScheduled =
    R"({"deviceLimit":10,"effectiveAt":"2026-04-01T00:00:00.000Z","interval":"year","planCode":"plus"})";
const QByteArray kPriceChange = R"({"amountMinor":650000,"effectiveAt":"2026-05-01T00:00:00.000Z",
    "noticeSentAt":"2026-03-01T09:00:00.000Z"})";
// Joined from kAddon, kScheduled and kPriceChange when the program starts. Objects like these are
// initialised in the order they are defined within a source file, so the three have to stay above
// this one; moved below, they would be read before they exist.
const QByteArray kSubscription = R"({"addons":[)" + kAddon + R"(],"amountMinor":499900,
    "cancelAtPeriodEnd":false,"currency":"NGN","currentPeriodEnd":"2026-04-01T00:00:00.000Z",
    "currentPeriodStart":"2026-03-01T00:00:00.000Z","deviceLimit":5,"graceEndsAt":"2026-04-04T00:00:00.000Z",
    "id":"sub_1","interval":"month","lockedAmountMinor":450000,"lockedUntil":"2026-12-31T00:00:00.000Z",
    "memberCount":4,"nextReminderAt":"2026-03-29T09:00:00.000Z","paymentMethodId":"card_1","planCode":"teams",
    "priceId":"price_1","refundableAmountMinor":120000,"refundableUntil":"2026-03-15T00:00:00.000Z",
    "renewMethod":"card","scheduledChange":)" +
                                 kScheduled +
                                 R"(,"status":"past_due","trialEndsAt":"2026-03-08T00:00:00.000Z",
    "upcomingPriceChange":)" + kPriceChange +
                                 "}";
// The edge tests define a kTeam and a kSubscription of their own. The unnamed namespaces keep them
// apart only while the two sources are compiled separately; joined into one unit, the names would
// clash.
const QByteArray kTeam = R"({"allowPhishingPause":true,"billedToYou":true,"billingOwnerName":"Ada",
    "createdAt":"2026-01-02T00:00:00.000Z","currentRole":"admin","defaultDeviceLimit":3,"id":"team_1",
    "memberCount":4,"minPhishingProtection":"standard","name":"Ops","paidSeats":5,"planActive":true,
    "seatsUsed":4})";
// A member who has joined: joinedAt, lastActiveAt and userId are here but are not required, so
// code must not count on them, for instance for someone who is only invited.
const QByteArray kTeamMember = R"({"dedicatedIps":[{"address":"198.51.100.20","id":"dip_1",
    "locationCode":"lon"}],"deviceLimit":3,"devicesInUse":2,"email":"grace@example.com","id":"mem_2",
    "invitedAt":"2026-01-03T00:00:00.000Z","joinedAt":"2026-01-04T00:00:00.000Z",
    "lastActiveAt":"2026-03-05T08:00:00.000Z","mfaEnabled":true,"name":"Grace","role":"member",
    "status":"active","userId":"usr_2"})";
const QByteArray kComponent = R"({"group":"locations","id":"cmp_lon","name":"London","status":"degraded"})";
// Has a resolvedAt while its status is still "monitoring". The member is optional, and reading
// does not tie it to the status.
const QByteArray kIncident = R"({"id":"inc_1","impact":"outage","resolvedAt":"2026-03-05T12:00:00.000Z",
    "startedAt":"2026-03-05T10:00:00.000Z","status":"monitoring","title":"London servers unreachable",
    "update":"Traffic is back; we keep watching."})";

} // namespace

TEST(AccountSchemaMembers, EmailCodeSignInAndSessions) {
    // In these calls the body shows the members and the list names the required ones; a key that
    // is in the body but not in the list is expected to be optional. An empty list means that none
    // is required, which agrees with the edge test where an empty payload writes {}.
    expectMembers<RequestOtpPayload>(R"({"email":"ada@example.com","purpose":"sign_in"})", {});
    // All three keys are required here, so email is optional in the request and certain in its
    // answer.
    expectMembers<RequestOtpResult>(
        R"({"email":"ada@example.com","expiresInSeconds":600,"resendAfterSeconds":30})",
        {"email", "expiresInSeconds", "resendAfterSeconds"});
    expectMembers<RefreshSessionPayload>(R"({"refreshToken":"rt.1"})", {"refreshToken"});
    // Each member is required, including the two flags, so a missing "trusted" is an error and is
    // not taken as false. The kind has to be in lower case, as the edge tests refuse "App".
    expectMembers<BrowserSession>(
        R"({"createdAt":"2026-02-01T10:00:00.000Z","current":true,"id":"ses_1",
        "ipMasked":"203.0.113.x","kind":"app","label":"CorvaneVPN on Ada's Mac",
        "lastActiveAt":"2026-03-05T14:00:00.000Z","location":"Lagos, NG","trusted":false})",
        {"createdAt", "current", "id", "ipMasked", "kind", "label", "lastActiveAt", "location", "trusted"});
}

TEST(AccountSchemaMembers, ProviderSignInStarts) {
    expectMembers<AppleWebStartPayload>(R"({"redirectUri":"https://app.example.com/auth/callback/apple"})",
                                        {"redirectUri"});
    expectMembers<GoogleStartPayload>(R"({"redirectUri":"https://app.example.com/auth/callback/google"})",
                                      {"redirectUri"});
    // The Apple and Google results have the same two keys but are types of their own, so each
    // needs its own check; passing one says nothing about the other.
    expectMembers<AppleWebStartResult>(
        R"({"authorizationUrl":"https://appleid.example.com/auth?client_id=x","state":"st_1"})",
        {"authorizationUrl", "state"});
    expectMembers<GoogleStartResult>(
        R"({"authorizationUrl":"https://accounts.example.com/o/oauth2?x=1","state":"st_2"})",
        {"authorizationUrl", "state"});
}

TEST(AccountSchemaMembers, SecondFactorSetup) {
    // challengeToken is the only member and is optional, so a payload without it is valid and
    // writes {}.
    expectMembers<PasskeyOptionsPayload>(R"({"challengeToken":"ch_1"})", {});
    expectMembers<ConfirmTotpPayload>(R"({"code":"123456","enrolmentId":"enr_1","label":"Phone"})",
                                      {"code", "enrolmentId", "label"});
    // The attestation is a nested object with its own lists, and it is not among the required keys
    // although credentialId and label are. Code that builds this payload gets no error from the
    // schema for leaving it out.
    expectMembers<RegisterPasskeyPayload>(R"({"attestation":{"id":"cred","rawId":"Y3JlZA","response":
        {"attestationObject":"o2Nm","transports":["usb","nfc"]},"type":"public-key"},"credentialId":"cred",
        "label":"YubiKey"})",
                                          {"credentialId", "label"});
    expectMembers<RecoveryCodes>(kRecoveryCodes, {"codes", "generatedAt"});
    // Two full records nested in one. Only the factor is required, so the recovery codes may be
    // missing from an enrolment result and have to be tested for before they are shown.
    expectMembers<EnrolmentResult>(
        R"({"factor":)" + kMfaFactor + R"(,"recoveryCodes":)" + kRecoveryCodes + "}", {"factor"});
}

TEST(AccountSchemaMembers, DeviceTokenPlacementAndAccess) {
    expectMembers<DeviceConfigToken>(R"({"expiresAt":"2026-04-05T14:30:15.250Z","token":"dct.opaque"})",
                                     {"expiresAt", "token"});
    expectMembers<DataAllowance>(kAllowance, {"exhausted", "limitBytes", "usedBytes"});
    // Only the action and the time until the next check are certain. The rest, from DNS servers to
    // the stop reason, may be missing, and a reader has to keep that apart from a value of false
    // or an empty list. The stopReason is a word from its closed list, unlike the free text in
    // reason.
    expectMembers<DevicePlacement>(
        R"({"action":"move","adFilter":true,"checkAfterSeconds":300,
        "dataAllowance":)" +
            kAllowance +
            R"(,"dns":["10.8.0.1"],"pauseDns":["1.1.1.1"],"phishingProtection":"strict",
        "phishingProtectionDowngraded":false,"phishingProtectionEnforcedBy":)" +
            kEnforcedBy + R"(,"reason":"Server draining","stopAt":"2026-03-05T18:00:00.000Z",
        "stopReason":"data_allowance_exhausted"})",
        {"action", "checkAfterSeconds"});
    // The same text as for DataAllowance above: the keys and the required members agree, but the
    // types are separate and could drift apart without this second check.
    expectMembers<FreeAllowance>(kAllowance, {"exhausted", "limitBytes", "usedBytes"});
    // dedicatedIps is required, and in this body holds a personal count beside a list with one
    // count per team. connectProblem has to be plan_expired, since the edge tests show
    // device_limit refused. The team's id and name are optional even when the source is "team".
    expectMembers<Access>(
        R"({"active":true,"adFilter":true,"connectProblem":"plan_expired","dataAllowance":)" + kAllowance +
            R"(,"dedicatedIps":{"personal":1,"teams":[{"count":2,"teamId":"team_1",
        "teamName":"Ops"}]},"deviceLimit":5,"devicesUsed":2,"freeTier":false,"phoneRequired":false,
        "planName":"Plus","protection":{"adFilter":true,"phishing":true,"strict":false,"teamPolicy":true},
        "source":"team","teamId":"team_1","teamName":"Ops"})",
        {"active", "dedicatedIps", "deviceLimit", "devicesUsed", "source"});
}

TEST(AccountSchemaMembers, DataExport) {
    // downloadUrl and readyAt are optional, although this body has both next to a status of
    // "ready".
    expectMembers<DataExport>(R"({"downloadUrl":"https://files.example.com/export/exp_1.json","id":"exp_1",
        "readyAt":"2026-03-05T15:00:00.000Z","requestedAt":"2026-03-05T14:00:00.000Z","status":"ready"})",
                              {"id", "requestedAt", "status"});
    // What lies inside data is free-form, so only data itself is named as required. The phoneE164
    // of null is an entry like the others and must not be taken as absent, unlike null in an
    // optional member of a fixed schema.
    expectMembers<DataExportContent>(R"({"data":{"devices":[{"name":"Mac","id":"dev_1"}],"user":
        {"email":"ada@example.com","phoneE164":null},"version":2}})",
                                     {"data"});
}

TEST(AccountSchemaMembers, DedicatedIpLeases) {
    expectMembers<IpHealthCheck>(kCheck, {"checkedAt", "detail", "id", "kind", "result", "target"});
    expectMembers<DedicatedIpMember>(kMember, {"email", "id", "name"});
    expectMembers<ResidentialUsage>(kUsage, {"capBytes", "resetsAt", "topUpAvailable", "usedBytes"});
    // The 14 required keys are the same ones that make up the small kDedicatedIp body of the edge
    // tests, so a change in what is required has to be made in both files. The details of a
    // residential address, such as isp, asn and usage, are optional. This owner is a team, where
    // the edge body has a user.
    expectMembers<DedicatedIp>(
        R"({"address":"198.51.100.20","asn":64500,"canManage":true,"checks":[)" + kCheck +
            R"(],"currency":"GBP","healthScore":87,"id":"dip_1","included":false,
        "isp":"HomeNet","kind":"residential","lastCheckedAt":"2026-03-05T06:00:00.000Z",
        "leasedAt":"2026-02-01T00:00:00.000Z","locationCode":"lon","memberIds":["mem_2"],"members":[)" +
            kMember + R"(],"monthlyAmountMinor":1500,"owner":)" + kOwner +
            R"(,"problem":"Upstream slow","status":"active","storeBilled":false,"udp":false,
        "upstreamState":"shared_fallback","usage":)" +
            kUsage + "}",
        {"address", "canManage", "checks", "currency", "healthScore", "id", "included", "leasedAt",
         "locationCode", "memberIds", "members", "monthlyAmountMinor", "owner", "status"});
}

TEST(AccountSchemaMembers, TeamsInvitationsAndReferralClaims) {
    expectMembers<CreateTeamPayload>(R"({"name":"Ops"})", {"name"});
    // The version is a text and not a date or a number: "2026-01" is also the version in the
    // visibilityNotice of the invitation below.
    expectMembers<AcceptInvitationPayload>(R"({"noticeVersion":"2026-01"})", {"noticeVersion"});
    expectMembers<ClaimReferralPayload>(R"({"code":"GRACE-7"})", {"code"});
    // The reward is a count of bytes: 1073741824 is 1024³.
    expectMembers<ClaimedReferral>(R"({"rewardBytes":1073741824})", {"rewardBytes"});
    expectMembers<Team>(kTeam,
                        {"billedToYou", "billingOwnerName", "createdAt", "currentRole", "defaultDeviceLimit",
                         "id", "memberCount", "name", "paidSeats", "planActive", "seatsUsed"});
    expectMembers<TeamMemberDedicatedIp>(R"({"address":"198.51.100.20","id":"dip_1","locationCode":"lon"})",
                                         {"address", "id", "locationCode"});
    // The nested dedicatedIps list is required even for a member without any, who then has an
    // empty one. Each entry needs all three of its keys, and the edge tests show that one without
    // locationCode fails the read of the whole member.
    expectMembers<TeamMember>(kTeamMember, {"dedicatedIps", "deviceLimit", "devicesInUse", "email", "id",
                                            "invitedAt", "mfaEnabled", "name", "role", "status"});
    // The notice is a required record of its own, with a text and a version, so an invitation
    // without one cannot be read.
    expectMembers<TeamInvitation>(
        R"({"deviceLimit":3,"id":"inv_1","invitedAt":"2026-03-01T00:00:00.000Z",
        "role":"member","teamId":"team_1","teamName":"Ops","visibilityNotice":{"text":"Team admins see your devices.",
        "version":"2026-01"}})",
        {"deviceLimit", "id", "invitedAt", "role", "teamId", "teamName", "visibilityNotice"});
}

TEST(AccountSchemaMembers, PushRegistration) {
    // Nine members, three of them required. The edge test for this payload sets just those three
    // and expects nothing else in the output, so a new required member here would change that test
    // too.
    expectMembers<RegisterPushTokenPayload>(
        R"({"appVersion":"1.4.0","deviceId":"dev_1","environment":"sandbox",
        "installationId":"6f1c2a9e-0d4b-4c1e-9a51-2b7d3e8f0a11","locale":"en-GB","osPermission":true,
        "platform":"macos","token":"0a1b2c3d","topic":"com.example.corvane"})",
        {"installationId", "platform", "token"});
}

TEST(AccountSchemaMembers, SubscriptionsCardsAndPlanChanges) {
    // The add-on, the scheduled change and the price change are checked alone first, so a fault in
    // one of them shows up under its own type before it also breaks the subscription below.
    expectMembers<SubscriptionAddon>(kAddon, {"amountMinor", "code", "quantity"});
    expectMembers<ScheduledChange>(kScheduled, {"effectiveAt", "interval", "planCode"});
    expectMembers<UpcomingPriceChange>(kPriceChange, {"amountMinor", "effectiveAt", "noticeSentAt"});
    // The body has 24 members: these 13 are required and the other 11 optional. The edge tests
    // build their small subscription from the same 13, so a member that becomes required has to be
    // added there as well.
    expectMembers<Subscription>(kSubscription, {"addons", "amountMinor", "cancelAtPeriodEnd", "currency",
                                                "currentPeriodEnd", "currentPeriodStart", "deviceLimit", "id",
                                                "interval", "planCode", "priceId", "renewMethod", "status"});
    // last4 is a text. As a number, "0421" would lose its leading zero and become 421, which no
    // longer matches the card.
    expectMembers<SavedCard>(
        R"({"brand":"verve","currency":"NGN","expMonth":9,"expYear":2028,
        "gateway":"paystack","id":"card_1","isDefault":true,"last4":"0421"})",
        {"brand", "currency", "expMonth", "expYear", "gateway", "id", "isDefault", "last4"});
    // prorationMinor is negative in this body, so its type has to be signed; an unsigned one would
    // turn -1200 into a refusal or a huge amount.
    expectMembers<ChangePlanPreview>(
        R"({"amountMinor":999900,"currency":"GHS","effectiveAt":
        "2026-04-01T00:00:00.000Z","immediate":false,"interval":"year","planCode":"plus","prorationMinor":-1200})",
        {"amountMinor", "currency", "effectiveAt", "immediate", "interval", "planCode", "prorationMinor"});
    expectMembers<CancelSubscriptionPayload>(R"({"refund":true})", {});
    // paymentMethodId is optional, so choosing a renewal method does not by itself require a card
    // to be named.
    expectMembers<RenewalMethodPayload>(R"({"paymentMethodId":"card_1","renewMethod":"google_play"})",
                                        {"renewMethod"});
}

TEST(AccountSchemaMembers, CheckoutWithItsPaymentDetails) {
    // expiresAt is required for a transfer, and the edge tests read a checkout whose transfer
    // lacks it to show that the whole checkout is then refused.
    expectMembers<CheckoutTransferDetails>(R"({"accountName":"Corvane Ltd","accountNumber":"0123456789",
        "bankName":"Example Bank","expiresAt":"2026-03-05T15:30:00.000Z"})",
                                           {"accountName", "accountNumber", "bankName", "expiresAt"});
    expectMembers<CheckoutUssdDetails>(
        R"({"bankName":"Example Bank","code":"*737*000*1234#","expiresAt":"2026-03-05T15:30:00.000Z"})",
        {"bankName", "code", "expiresAt"});
    // Card, transfer and USSD details stand side by side although the method is "ussd": the schema
    // does not match them to the method, so a caller has to look at the method first. The amounts
    // add up, 499900 net + 37500 VAT = 537400 gross, the same as the two lines. A vatRateBp of 750
    // goes with the label "VAT 7.5%", so 100 of its units make one percent.
    expectMembers<Checkout>(R"({"addonCode":"extra_devices","card":{"accessCode":"acc","authorizationUrl":
        "https://pay.example/authorize","savedCardId":"card_1"},"createdAt":"2026-03-05T14:30:00.000Z",
        "currency":"NGN","failureReason":"Card declined","gateway":"juicyway","grossMinor":537400,"id":"chk_1",
        "interval":"month","kind":"change_plan","leaseId":"lease_1","lines":[{"amountMinor":499900,"label":"Plus"},
        {"amountMinor":37500,"label":"VAT 7.5%"}],"locationCode":"lon","method":"ussd","netMinor":499900,
        "paidAt":"2026-03-05T14:35:00.000Z","planCode":"plus","quantity":1,"status":"awaiting_payment",
        "teamId":"team_1","transfer":{"accountName":"Corvane Ltd","accountNumber":"0123456789",
        "bankName":"Example Bank","expiresAt":"2026-03-05T15:30:00.000Z"},"ussd":{"bankName":"Example Bank",
        "code":"*737*000*1234#","expiresAt":"2026-03-05T15:30:00.000Z"},"vatMinor":37500,"vatRateBp":750})",
                            {"createdAt", "currency", "gateway", "grossMinor", "id", "kind", "lines",
                             "method", "netMinor", "status", "vatMinor", "vatRateBp"});
}

TEST(AccountSchemaMembers, StatusPage) {
    expectMembers<StatusComponent>(kComponent, {"group", "id", "name", "status"});
    // resolvedAt is the one optional member, so code must not rely on it to order or label
    // incidents.
    expectMembers<StatusIncident>(kIncident, {"id", "impact", "startedAt", "status", "title", "update"});
    // Both lists are required, and a page with nothing to report has them empty, as in the kStatus
    // body of the edge tests. The component and the incident checked above are used again as their
    // entries.
    expectMembers<ServiceStatus>(R"({"components":[)" + kComponent + R"(],"incidents":[)" + kIncident +
                                     R"(],"overall":"maintenance","updatedAt":"2026-03-05T12:05:00.000Z"})",
                                 {"components", "incidents", "overall", "updatedAt"});
}

TEST(AccountSchemaMembers, TeamBillingAndUpdates) {
    // The subscription is the one optional member, read here in its fullest form. The edge tests
    // cover the two other cases: null reads as absent, and a broken one fails the read of the
    // billing.
    expectMembers<TeamsBilling>(
        R"({"heldIps":2,"ipGraceDays":7,"paidSeats":5,"seatsAtRenewal":6,"seatsUsed":4,
        "subscription":)" +
            kSubscription + R"(,"teamCount":2})",
        {"heldIps", "ipGraceDays", "paidSeats", "seatsAtRenewal", "seatsUsed", "teamCount"});
    // The one member is required, so 0 is a value that is sent and not a sign for "unchanged".
    expectMembers<UpdateTeamsBillingPayload>(R"({"seatsAtRenewal":0})", {"seatsAtRenewal"});
    // None of the keys is required, so an update can carry only what changes. allowPhishingPause
    // is given as false, which has to be written and not mistaken for a member that was left out.
    expectMembers<UpdateTeamPayload>(
        R"({"allowPhishingPause":false,"defaultDeviceLimit":4,"minPhishingProtection":"strict","name":"Ops EU"})",
        {});
    expectMembers<UpdateMemberPayload>(R"({"deviceLimit":5,"role":"admin"})", {});
    // The notice and both store addresses are required next to "enabled", so the schema promises
    // them in each answer and code need not test for missing keys.
    expectMembers<WebPayments>(R"({"appStoreUrl":"https://apps.example.com/corvane","enabled":true,
        "googlePlayUrl":"https://play.example.com/corvane","notice":"Pay on the web for lower prices."})",
                               {"appStoreUrl", "enabled", "googlePlayUrl", "notice"});
}

TEST(AccountSchemaMembers, ThreatChecksAndReports) {
    // The zone is optional and, as the edge tests show, a free text, so a check may come without
    // one or with a word that is new to the client.
    expectMembers<ThreatCheck>(R"({"blocked":true,"domain":"login-bank.example","zone":"threat"})",
                               {"blocked", "domain"});
    // The kind is a case of an enum, falsePositive in the code and false_positive in the body. The
    // note and the zone may be left out, and the edge tests write a report without either.
    expectMembers<ThreatReportPayload>(
        R"({"domain":"news.example","kind":"false_positive","note":"My local paper","zone":"nrd"})",
        {"domain", "kind"});
    expectMembers<ThreatReportReceipt>(R"({"id":"rep_1"})", {"id"});
}
