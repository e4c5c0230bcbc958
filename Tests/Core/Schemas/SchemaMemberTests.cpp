// Every listed schema reads and writes its members under their exact keys, with the required
// and optional members the service API gives them. The bodies are realistic and complete.

#include "API/Schemas/AccessSchemas.h"
#include "API/Schemas/CheckoutSchemas.h"
#include "API/Schemas/DedicatedIpSchemas.h"
#include "API/Schemas/DeviceSchemas.h"
#include "API/Schemas/InvoiceSchemas.h"
#include "API/Schemas/LocationSchemas.h"
#include "API/Schemas/NotificationSchemas.h"
#include "API/Schemas/PhoneSchemas.h"
#include "API/Schemas/PlanSchemas.h"
#include "API/Schemas/ReferralSchemas.h"
#include "API/Schemas/SessionSchemas.h"
#include "API/Schemas/SignInPayloads.h"
#include "API/Schemas/SubscriptionSchemas.h"
#include "API/Schemas/TeamSchemas.h"
#include "API/Schemas/TwoFactorSchemas.h"
#include "API/Schemas/UserSchemas.h"
#include "SchemaChecks.h"

using namespace corvane::Components::Schemas;
using corvane::test::expectMembers;

namespace {

// Feeds a JSON body for each listed schema to expectMembers, together with the keys that schema
// requires. Keys that stand in the body but not in the list are the optional ones. Larger bodies
// are put together from smaller constants, so a user sits inside a session and a session inside
// the sign-in results, and a change to an inner body reaches the tests of the outer ones. The
// constants are initialised from top to bottom, so a part has to stand above the body that uses
// it. The last test leaves the key lists and looks at edges: free texts, empty lists and the
// errors for unreadable input.
const QByteArray kNotifications =
    R"({"accountPush":true,"announcementsPush":false,"productNews":false,"renewalEmail":true,
        "renewalPush":true,"renewalWhatsapp":false,"securityEmail":true,"securityPush":true})";

// The pieces are cut so that the first ends right after the "notifications" key and the next
// begins with the comma that follows the object. Line breaks inside the raw strings fall between
// members, where JSON ignores them; inside a quoted value they would make the body invalid.
const QByteArray kUser = R"({"companyName":"Acme Ltd","country":"NG","createdAt":"2025-11-02T08:00:00.000Z",
    "email":"ada@example.com","id":"usr_1","isStaff":false,"mfaEnabled":true,"mfaRequired":false,"name":"Ada",
    "notifications":)" + kNotifications +
                         R"(,"phoneE164":"+2348012345678","phoneVerifiedAt":"2025-11-03T09:15:00.500Z",
    "preferredCurrency":"NGN","referralCode":"ADA-42","status":"active","taxId":"TIN-9","trialUsed":true})";

// The user is the last member, so the closing brace has to be added after it as a separate piece.
const QByteArray kSession =
    R"({"accessToken":"at.1","csrfToken":"csrf.1","expiresAt":"2026-03-05T15:30:15.250Z",
    "refreshToken":"rt.1","user":)" +
    kUser + "}";

// Used on its own, inside the device and inside the device configuration, so its three keys have
// to suit all of these places.
const QByteArray kEnforcedBy = R"({"level":"strict","teamId":"team_1","teamName":"Ops"})";

// The device's own protection is "strict" while the effective one is "standard". With different
// values, a mix-up of the two similar keys does not go unnoticed as it would with equal ones.
const QByteArray kDevice = R"({"adFilter":true,"appVersion":"1.4.0","createdAt":"2026-01-10T10:00:00.000Z",
    "effectivePhishingProtection":"standard","exitIp":"203.0.113.7","id":"dev_1","innerIpV4":"10.8.0.2",
    "lastHandshakeAt":"2026-03-05T14:00:00.000Z","lastLocationCode":"lon","name":"Ada's Mac","overLimit":false,
    "ownerName":"Ada","phishingProtection":"strict","phishingProtectionEnforcedBy":)" +
                           kEnforcedBy +
                           R"(,"platform":"macos","state":"connected","usesDedicatedIp":false})";

// The key text contains "+", "/" and "=", the Base64 characters that are neither letters nor
// digits, and the address list has an IPv4 and an IPv6 range.
const QByteArray kPeer =
    R"({"allowedIps":["0.0.0.0/0","::/0"],"endpoint":"198.51.100.4:51820","nodeId":"node-7",
    "persistentKeepalive":25,"publicKey":"pk+/=","role":"primary"})";

// The last test swaps the text "online", quotes included, for another status. It has to stay the
// status here and occur nowhere else, because replace() changes each occurrence and does nothing
// if there is none.
const QByteArray kLocation =
    R"({"capacityState":"ready","city":"London","code":"lon","country":"United Kingdom",
    "countryCode":"GB","dedicatedAvailable":3,"distanceRank":1,"freeCapacityState":"starting",
    "freeServersFallback":true,"freeTier":false,"loadBand":"low","probe":{"host":"probe.lon.example","port":51821},
    "residential":{"available":true,"isp":"HomeNet"},"status":"online","supportsDedicated":true})";

// Inserted both into an add-on price and into a plan, as the single element of their store product
// lists.
const QByteArray kAppStoreProduct =
    R"({"consumable":false,"interval":"month","productId":"plus.monthly","renews":true,"slot":2})";
const QByteArray kBasePlan = R"({"basePlanId":"monthly","interval":"year","productId":"plus","slot":1})";
const QByteArray kPrice = R"({"amountMinor":499900,"currency":"NGN","id":"price_1","interval":"month",
    "perMemberMinor":150000,"planCode":"teams"})";

// Fills both the "billedTo" and the "seller" member of the invoice, so the two sides are equal
// there and a swap between them would not show.
const QByteArray kParty =
    R"({"address":"1 Marina, Lagos","companyName":"Acme Ltd","email":"billing@example.com",
    "name":"Ada","taxId":"TIN-9"})";
// The amounts agree with each other: the one line is 1 times 999, and net 833 plus VAT 166 gives
// the total of 999. Keep that when changing one of them, so that the body stays realistic.
const QByteArray kInvoice = R"({"billedTo":)" + kParty + R"(,"cardLast4":"4242","currency":"GBP",
    "gateway":"paystack","id":"inv_1","issuedAt":"2026-02-01T00:00:00.000Z","kind":"company_invoice",
    "lines":[{"amountMinor":999,"description":"Plus, monthly","quantity":1,"unitAmountMinor":999}],
    "method":"app_store","netMinor":833,"number":"CV-2026-0001","paymentReference":"ref_1",
    "periodEnd":"2026-03-01T00:00:00.000Z","periodStart":"2026-02-01T00:00:00.000Z","seller":)" +
                            kParty + R"(,"status":"partially_refunded","totalMinor":999,"vatMinor":166,
    "vatRateBp":2000})";

// Has both "read" and "readAt": the flag is required, while the time is optional and so can be
// missing.
const QByteArray kInbox = R"({"body":"Your plan renews tomorrow.","category":"renewal",
    "createdAt":"2026-03-04T12:00:00.000Z","id":"ntf_1","link":"corvanevpn://billing","messageId":"msg_1",
    "read":true,"readAt":"2026-03-04T13:00:00.000Z","title":"Renewal"})";

// Uses "web", the one push platform that is not among the device platforms, so reading it with the
// device enumeration would fail.
const QByteArray kPush = R"({"appVersion":"1.4.0","createdAt":"2026-01-10T10:00:00.000Z","current":true,
    "deviceId":"dev_1","enabled":true,"id":"push_1","label":"Ada's Mac","lastSeenAt":"2026-03-05T10:00:00.000Z",
    "osPermission":false,"platform":"web"})";

const QByteArray kMfaFactor = R"({"createdAt":"2026-01-10T10:00:00.000Z","id":"fac_1","kind":"passkey",
    "label":"YubiKey","lastUsedAt":"2026-03-01T10:00:00.000Z"})";

// The last test replaces "granted" with its quotes. The closing quote matters: the key "grantedAt"
// begins with the same letters but is left alone, because an "A" follows there.
const QByteArray kInvite = R"({"bytes":1073741824,"firstName":"Grace","grantedAt":"2026-02-02T00:00:00.000Z",
    "id":"ref_1","joinedAt":"2026-02-01T00:00:00.000Z","status":"granted"})";

} // namespace

// The session body is nested in two of the results below, so a broken member of the session or its
// user tends to fail several checks at once; start with the innermost one.
TEST(SchemaMembers, SessionAndSignInResults) {
    // The refresh token is in the body but not in the list: a session without one must still be
    // readable.
    expectMembers<Session>(kSession, {"accessToken", "csrfToken", "expiresAt", "user"});
    expectMembers<SignInCompleted>(R"({"session":)" + kSession + R"(,"status":"authenticated"})",
                                   {"session", "status"});
    expectMembers<StepUpGranted>(R"({"status":"step_up_granted","validUntil":"2026-03-05T14:35:15.250Z"})",
                                 {"status", "validUntil"});
    expectMembers<AuthenticatedResult>(R"({"isNewUser":true,"session":)" + kSession +
                                           R"(,"status":"authenticated"})",
                                       {"isNewUser", "session", "status"});
    // The list names all four second factors, so each of them is read as an element of an array
    // and not only as a single value.
    expectMembers<MfaRequiredResult>(R"({"challengeToken":"ch_1","expiresAt":"2026-03-05T14:40:15.250Z",
        "methods":["totp","passkey","recovery_code","email_otp"],"status":"mfa_required"})",
                                     {"challengeToken", "expiresAt", "methods", "status"});
    expectMembers<WebHandoff>(R"({"expiresAt":"2026-03-05T14:31:15.250Z","token":"hand-off"})",
                              {"expiresAt", "token"});
}

// Client, device name and intent are optional in all four requests, so only the proof of sign-in
// itself is required.
TEST(SchemaMembers, SignInRequests) {
    // The code is a quoted string and not a number, which keeps leading zeros: "012345" would lose
    // one as a number.
    expectMembers<VerifyOtpPayload>(R"({"client":"native","code":"123456","deviceName":"Ada's Mac",
        "email":"ada@example.com","intent":"sign_in_or_up"})",
                                    {"code", "email"});
    expectMembers<AppleSignInPayload>(R"({"authorizationCode":"ac","client":"native","deviceName":"Mac",
        "identityToken":"it","intent":"sign_in","nonce":"n","redirectUri":"https://example.com/cb"})",
                                      {"authorizationCode", "identityToken", "nonce"});
    // Unlike the Google callback below, which requires a code as well, this payload requires only
    // the state.
    expectMembers<AppleWebCallbackPayload>(
        R"({"client":"browser","deviceName":"Mac","intent":"sign_in_or_up","state":"st"})", {"state"});
    expectMembers<GoogleCallbackPayload>(
        R"({"client":"native","code":"gc","deviceName":"Mac","intent":"sign_in","state":"st"})",
        {"code", "state"});
}

TEST(SchemaMembers, UserAndProfile) {
    // Company name, tax number, phone number and the time of its verification are the optional
    // members; a user without them is still valid.
    expectMembers<User>(kUser, {"country", "createdAt", "email", "id", "isStaff", "mfaEnabled", "mfaRequired",
                                "name", "notifications", "preferredCurrency", "referralCode", "status",
                                "trialUsed"});
    expectMembers<NotificationPreferences>(kNotifications, {"accountPush", "announcementsPush", "productNews",
                                                            "renewalEmail", "renewalPush", "renewalWhatsapp",
                                                            "securityEmail", "securityPush"});
    // Same body as above, but with nothing required. The full settings demand all eight switches,
    // while the patch may carry any part of them.
    expectMembers<NotificationPreferencesPatch>(kNotifications, {});
    // The nested settings hold just one switch. The full settings type would refuse that for want
    // of "accountPush", so this member has to be read as a patch.
    expectMembers<UpdateUserPayload>(
        R"({"companyName":"Acme","country":"GH","email":"new@example.com","name":"Ada L",
        "notifications":{"renewalPush":false},"preferredCurrency":"GHS","taxId":"T-1"})",
        {});
    // Zero is a proper value of a required member and must not be treated as if the key were
    // missing.
    expectMembers<UnreadCount>(R"({"unread":0})", {"unread"});
    expectMembers<VisibilityNotice>(R"({"text":"Team admins can see your devices.","version":"2026-01"})",
                                    {"text", "version"});
    // A request needs only the number; channel and code may be left out. In the answer below, the
    // channel is required.
    expectMembers<PhoneVerificationRequest>(
        R"({"channel":"whatsapp","code":"9999","phoneE164":"+2348012345678"})", {"phoneE164"});
    expectMembers<PhoneVerificationStarted>(
        R"({"channel":"sms","phoneE164":"+2348012345678","resendAfterSeconds":30})",
        {"channel", "phoneE164", "resendAfterSeconds"});
}

TEST(SchemaMembers, TwoFactor) {
    expectMembers<MfaFactor>(kMfaFactor, {"createdAt", "id", "kind", "label"});
    expectMembers<MfaOverview>(R"({"enabled":true,"factors":[)" + kMfaFactor +
                                   R"(],"recoveryCodesRemaining":8,"required":false})",
                               {"enabled", "factors", "recoveryCodesRemaining", "required"});
    // Only the method is required, because the other members depend on the kind of factor. The
    // assertion mixes a string, a nested object and a number, so more than flat text has to
    // survive reading and writing.
    expectMembers<MfaVerifyPayload>(R"({"assertion":{"id":"cred","response":{"signature":"c2ln"},"n":1},
        "challengeToken":"ch_1","client":"browser","code":"123456","credentialId":"cred","deviceName":"Mac",
        "method":"recovery_code","purpose":"step_up","trustBrowser":true})",
                                    {"method"});
    expectMembers<TotpEnrolment>(
        R"({"enrolmentId":"enr_1","otpauthUrl":"otpauth://totp/CorvaneVPN:ada?secret=ABC","secret":"ABC"})",
        {"enrolmentId", "otpauthUrl", "secret"});
}

TEST(SchemaMembers, DevicesAndConfiguration) {
    expectMembers<EnforcedBy>(kEnforcedBy, {"level", "teamId", "teamName"});
    // Eight members are optional, among them the last handshake, the last location and all that
    // concerns phishing protection, so a device without any of these can still be read.
    expectMembers<Device>(kDevice, {"appVersion", "createdAt", "id", "innerIpV4", "name", "ownerName",
                                    "platform", "state", "usesDedicatedIp"});
    // The numbers fit together: 5 devices from the plan and 2 from add-ons give the limit of 7,
    // and 8 in use is 1 over it. Only the limit and the used count are required.
    expectMembers<DeviceUsage>(
        R"({"addonDevices":2,"limit":7,"overBy":1,"override":false,"planDevices":5,"used":8})",
        {"limit", "used"});
    // The usage here has only its two required keys, so the short form is tried inside a parent as
    // well.
    expectMembers<DeviceList>(R"({"items":[)" + kDevice + R"(],"usage":{"limit":5,"used":1}})",
                              {"items", "usage"});
    expectMembers<RegisterDevicePayload>(R"({"appVersion":"1.4.0","name":"Ada's Mac","platform":"macos",
        "publicKey":"q83vASNFZ4mrze8BI0VniavN7wEjRWeJq83vASNFZ4k="})",
                                         {"appVersion", "name", "platform", "publicKey"});
    expectMembers<UpdateDevicePayload>(
        R"({"adFilter":false,"name":"Work Mac","phishingProtection":"strict"})", {});
    expectMembers<DeviceConfigRequest>(R"({"dedicatedIpId":"dip_1","locationCode":"lon"})", {"locationCode"});
    expectMembers<WireGuardPeer>(
        kPeer, {"allowedIps", "endpoint", "nodeId", "persistentKeepalive", "publicKey", "role"});
    // Optional here are the ad filter, the pause DNS servers and the three phishing protection
    // members. The peer goes inside the square brackets of the list, and the enforcing team comes
    // last, so the outer brace follows it as its own piece.
    expectMembers<DeviceConfig>(
        R"({"adFilter":true,"addresses":["10.8.0.2/32","fd00::2/128"],"deviceId":"dev_1",
        "dns":["10.8.0.1"],"exitIp":"203.0.113.7","issuedAt":"2026-03-05T14:30:15.250Z","pauseDns":["1.1.1.1"],
        "peers":[)" +
            kPeer + R"(],"phishingProtection":"standard","phishingProtectionDowngraded":true,
        "phishingProtectionEnforcedBy":)" +
            kEnforcedBy + "}",
        {"addresses", "deviceId", "dns", "exitIp", "issuedAt", "peers"});
    expectMembers<ExitIp>(R"({"city":"London","countryCode":"GB","ip":"203.0.113.7","locationCode":"lon",
        "protected":true})",
                          {"ip", "protected"});
}

TEST(SchemaMembers, LocationsAndDedicatedIps) {
    // Rank, probe, residential data and the three members about free use are optional, so a
    // location without them can still be read.
    expectMembers<Location>(kLocation, {"capacityState", "city", "code", "country", "countryCode",
                                        "dedicatedAvailable", "loadBand", "status", "supportsDedicated"});
    // The port is above 65535, the highest a real port can have. It has to come through unchanged,
    // so the member needs more than 16 bits; an unsigned 16-bit one would turn 70000 into 4464.
    expectMembers<LocationProbe>(R"({"host":"probe.example","port":70000})", {"host", "port"});
    expectMembers<LocationResidential>(R"({"available":false,"isp":"HomeNet"})", {"available"});
    expectMembers<DedicatedIpOwner>(R"({"id":"team_1","kind":"team","name":"Ops"})", {"id", "kind", "name"});
    expectMembers<LeaseDedicatedIpPayload>(R"({"kind":"residential","locationCode":"lon","teamId":"team_1"})",
                                           {"locationCode"});
    expectMembers<UpdateDedicatedIpPayload>(R"({"memberIds":["m1","m2"]})", {"memberIds"});
}

TEST(SchemaMembers, PlansPricesAndCheckout) {
    expectMembers<AppStoreProduct>(kAppStoreProduct, {"interval", "productId", "renews"});
    expectMembers<GooglePlayBasePlan>(kBasePlan, {"basePlanId", "interval", "productId"});
    expectMembers<GooglePlayProduct>(R"({"productId":"gb.pack","units":10})", {"productId", "units"});
    expectMembers<Price>(kPrice, {"amountMinor", "currency", "id", "interval", "planCode"});
    // The store products and the units are optional, while the plans it is available on are
    // required. That list holds all three plan codes, each read as an element.
    expectMembers<AddonPrice>(
        R"({"amountMinor":250000,"appStoreProducts":[)" + kAppStoreProduct +
            R"(],"availableOn":["standard","plus","teams"],"code":"residential_gb","currency":"ZAR",
        "description":"Residential traffic","googlePlayBasePlans":[)" +
            kBasePlan + R"(],"googlePlayProducts":[{"productId":"gb","units":1}],
        "interval":"year","name":"Residential GB","units":5})",
        {"amountMinor", "availableOn", "code", "currency", "description", "interval", "name"});
    // The two similar flags differ: "includesDedicatedIp" is required, "includesAdFilter" is not,
    // and so a plan that says nothing about the ad filter still has to be read.
    expectMembers<Plan>(R"({"appStoreProducts":[)" + kAppStoreProduct + R"(],"autoRenews":true,"code":"plus",
        "deviceLimit":10,"features":["Ad filter","Dedicated IP"],"googlePlayBasePlans":[)" +
                            kBasePlan + R"(],"includesAdFilter":true,"includesDedicatedIp":true,"name":"Plus",
        "prices":[)" + kPrice +
                            R"(],"tagline":"For everything","trialDays":7})",
                        {"autoRenews", "code", "deviceLimit", "features", "includesDedicatedIp", "name",
                         "prices", "tagline", "trialDays"});
    // Just the currency and the kind are required. The body fills in members that belong to
    // different kinds of purchase at once, so it tests the keys and not whether a combination
    // makes sense.
    expectMembers<CreateCheckoutPayload>(R"({"addonCode":"extra_devices","currency":"KES","interval":"year",
        "kind":"change_plan","leaseId":"lease_1","locationCode":"lon","memberCount":4,"method":"google_play",
        "planCode":"standard","quantity":2,"saveCard":true,"savedCardId":"card_1","teamId":"team_1",
        "ussdBank":"737"})",
                                         {"currency", "kind"});
    // No key is required, so an empty object is a valid set of card details.
    expectMembers<CheckoutCardDetails>(
        R"({"accessCode":"acc","authorizationUrl":"https://pay.example/authorize","savedCardId":"card_1"})",
        {});
    // A credit line is negative, so the amount has to be a signed number.
    expectMembers<CheckoutSummaryLine>(R"({"amountMinor":-500,"label":"Credit"})", {"amountMinor", "label"});
    expectMembers<ChangePlanPayload>(R"({"interval":"month","planCode":"teams"})", {"interval", "planCode"});
    expectMembers<AppStoreTransactionPayload>(R"({"leaseId":"lease_1","signedTransaction":"jws"})",
                                              {"signedTransaction"});
}

TEST(SchemaMembers, InvoicesInboxPushAccessTeamsAndReferrals) {
    expectMembers<InvoiceParty>(kParty, {"email", "name"});
    expectMembers<InvoiceLine>(
        R"({"amountMinor":999,"description":"Plus","quantity":1,"unitAmountMinor":999})",
        {"amountMinor", "description", "quantity", "unitAmountMinor"});
    expectMembers<Invoice>(kInvoice, {"billedTo", "currency", "gateway", "id", "issuedAt", "kind", "lines",
                                      "method", "netMinor", "number", "paymentReference", "seller", "status",
                                      "totalMinor", "vatMinor", "vatRateBp"});
    // The page count fits the total: 41 entries at 20 per page fill two pages and leave one entry
    // for a third. The years are required here, which sets this type apart from the general
    // pagination below.
    expectMembers<InvoiceListMeta>(R"({"lastPage":3,"page":1,"perPage":20,"total":41,"years":[2026,2025]})",
                                   {"lastPage", "page", "perPage", "total", "years"});
    expectMembers<InvoicePage>(
        R"({"data":[)" + kInvoice +
            R"(],"meta":{"lastPage":1,"page":1,"perPage":20,"total":1,"years":[2026]}})",
        {"data", "meta"});

    expectMembers<InboxNotification>(kInbox,
                                     {"body", "category", "createdAt", "id", "link", "read", "title"});
    // With 21 entries at 20 per page, one is left over and makes a second page. There are no years
    // in this one.
    expectMembers<PaginationMeta>(R"({"lastPage":2,"page":1,"perPage":20,"total":21})",
                                  {"lastPage", "page", "perPage", "total"});
    expectMembers<PageInboxNotification>(R"({"data":[)" + kInbox +
                                             R"(],"meta":{"lastPage":1,"page":1,"perPage":20,"total":1}})",
                                         {"data", "meta"});
    expectMembers<MarkNotificationsReadPayload>(R"({"all":true,"messageId":"msg_1"})", {});
    // The device id is the only optional member, so an installation without a device is accepted.
    expectMembers<PushInstallation>(kPush, {"appVersion", "createdAt", "current", "enabled", "id", "label",
                                            "lastSeenAt", "osPermission", "platform"});
    expectMembers<PushInstallationList>(R"({"items":[)" + kPush + "]}", {"items"});
    expectMembers<UpdatePushTokenPayload>(R"({"enabled":false})", {"enabled"});

    expectMembers<TeamDedicatedIps>(R"({"count":2,"teamId":"team_1","teamName":"Ops"})",
                                    {"count", "teamId", "teamName"});
    expectMembers<AccessDedicatedIps>(
        R"({"personal":1,"teams":[{"count":2,"teamId":"team_1","teamName":"Ops"}]})", {"personal", "teams"});
    expectMembers<ProtectionLive>(R"({"adFilter":true,"phishing":true,"strict":false,"teamPolicy":false})",
                                  {"adFilter", "phishing", "strict", "teamPolicy"});
    expectMembers<InviteMemberPayload>(
        R"({"deviceLimit":3,"emails":["a@example.com","b@example.com"],"role":"admin"})",
        {"deviceLimit", "emails", "role"});

    // First name and grant time are optional; the joining time and the status are required from
    // the start.
    expectMembers<ReferralInvite>(kInvite, {"bytes", "id", "joinedAt", "status"});
    // The balance is 2147483648, one more than a signed 32-bit integer can hold, so the byte
    // counts need 64 bits. The single amounts of 1073741824 would still fit and would not reveal a
    // type that is too narrow.
    expectMembers<Referral>(
        R"({"balanceBytes":2147483648,"canClaim":false,"cap":10,"capped":false,"code":"ADA-42",
        "converted":1,"earnedBytes":1073741824,"enabled":true,"freeMonthsEarned":1,"invited":2,"invites":[)" +
            kInvite + R"(],"link":"https://example.com/r/ADA-42","pending":1,
        "rewardBytes":1073741824})",
        {"balanceBytes", "canClaim", "cap", "capped", "code", "converted", "earnedBytes", "enabled",
         "freeMonthsEarned", "invited", "invites", "link", "pending", "rewardBytes"});
}

// Goes past the key lists. It first reads values that must be accepted although they are unusual,
// and then input that must be refused with a particular kind of error. Each replace() works on a
// copy, so the shared bodies stay as they are for the other tests.
TEST(SchemaMembers, FreeTextsEmptyListsAndTheirEdges) {
    using corvane::coding::decodeJsonBytes;
    using corvane::coding::encodeJsonBytes;
    using corvane::test::readingFailure;
    using K = corvane::coding::DecodingError::Kind;

    // Status, load and capacity of a location, the reward state of an invite and the URL of an
    // enrolment are free texts: nothing the service sends there is refused.
    EXPECT_EQ(
        decodeJsonBytes<Location>(QByteArray(kLocation).replace(R"("online")", R"("decommissioned")")).status,
        QStringLiteral("decommissioned"));
    // Only the status value changes; the grant time keeps its key and the body stays readable.
    EXPECT_EQ(
        decodeJsonBytes<ReferralInvite>(QByteArray(kInvite).replace(R"("granted")", R"("revoked")")).status,
        QStringLiteral("revoked"));
    // This text would fail in a URL type that checks its form, so the member has to be kept as a
    // plain string.
    EXPECT_EQ(decodeJsonBytes<TotpEnrolment>(R"({"enrolmentId":"e","otpauthUrl":"not a uri","secret":"s"})")
                  .otpauthUrl,
              QStringLiteral("not a uri"));

    // An empty list is a value, and is written back.
    const auto config = decodeJsonBytes<DeviceConfig>(R"({"addresses":[],"deviceId":"d","dns":[],"exitIp":"e",
        "issuedAt":"2026-03-05T14:30:15Z","pauseDns":[],"peers":[]})");
    // Fatal, because the next line dereferences the optional and must not run if it is empty. The
    // key was in the body with an empty list, which differs from a missing key. The issue time has
    // no fraction of a second here, unlike in the bodies above, and must be accepted as well.
    ASSERT_TRUE(config.pauseDns);
    EXPECT_TRUE(config.pauseDns->isEmpty());
    // Leaving out the empty list when writing would make the next reader take it for a missing
    // member.
    EXPECT_TRUE(encodeJsonBytes(config).contains(R"("pauseDns":[])"));
    // A payload built without any values still writes its required list, so the key is present
    // even with no members in it.
    EXPECT_EQ(encodeJsonBytes(UpdateDedicatedIpPayload{}), R"({"memberIds":[]})");
    EXPECT_TRUE(
        decodeJsonBytes<InvoiceListMeta>(R"({"lastPage":0,"page":1,"perPage":20,"total":0,"years":[]})")
            .years.isEmpty());

    // 2025.5 is a valid JSON number but not a whole one. It must be refused and not cut down to
    // 2025.
    const auto year = readingFailure<InvoiceListMeta>(
        QByteArray(R"({"lastPage":0,"page":1,"perPage":20,"total":0,"years":[2025.5]})"));
    // Both lines below dereference the result, so the test has to stop here if reading succeeded
    // and there is no error.
    ASSERT_TRUE(year);
    EXPECT_EQ(year->kind(), K::dataCorrupted);
    // The path names the list and the position, counted from zero, so the one bad entry can be
    // found.
    EXPECT_EQ(year->codingPath(), QStringLiteral("years[0]"));

    // An empty object lacks all eight switches. The error has to be about a missing key and name
    // "accountPush", in quotes, in its description.
    const auto settings = readingFailure<NotificationPreferences>(QByteArray("{}"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->kind(), K::keyNotFound);
    EXPECT_TRUE(settings->description().contains(QStringLiteral("\"accountPush\"")));
    // The same empty object is fine for the patch and comes back as "{}". Switches that were not
    // set must not be written, not even as null or false, or a patch would touch settings nobody
    // meant to change.
    EXPECT_EQ(encodeJsonBytes(decodeJsonBytes<NotificationPreferencesPatch>("{}")), "{}");
}
