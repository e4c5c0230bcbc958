// The raw values of every enumeration of these schemas, in declaration order, as the service
// API lists them.

#include "API/Schemas/CheckoutSchemas.h"
#include "API/Schemas/DedicatedIpSchemas.h"
#include "API/Schemas/DeviceSchemas.h"
#include "API/Schemas/InvoiceSchemas.h"
#include "API/Schemas/NotificationSchemas.h"
#include "API/Schemas/PhoneSchemas.h"
#include "API/Schemas/PlanSchemas.h"
#include "API/Schemas/Problem.h"
#include "API/Schemas/SessionSchemas.h"
#include "API/Schemas/SignInPayloads.h"
#include "API/Schemas/SubscriptionSchemas.h"
#include "API/Schemas/TeamSchemas.h"
#include "API/Schemas/TwoFactorSchemas.h"
#include "API/Schemas/UserSchemas.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::Components::Schemas;

namespace {

// Compares the raw strings of the schema enumerations with lists written out by hand, and checks
// that each string leads back to its own enumerator. For one enumeration type, enumeration<E>()
// walks the cases, tests the way back at once and returns a row of plain strings. Because the row
// no longer depends on E, rows for unrelated enumerations fit into one array. The test builds that
// array first and then loops over it, comparing the found list with the expected one and the
// declared name with the written one. Both names are views that own nothing, so their text has to
// outlive the row; the string literals passed as name do.
struct EnumerationCase {
    std::string_view name;
    std::string_view declaredName;
    QStringList rawValues;
    QStringList expected;
};

// Turns one enumeration type into a row. E appears in neither parameter, so it cannot be deduced
// and each call has to spell it out. A failed check in here does not stop the work: the row is
// still returned, and its list is compared later as well.
template <typename E> EnumerationCase enumeration(std::string_view name, QStringList expected) {
    QStringList raw;
    // The order that allCases gives is the order under test. With month and year it yields "month"
    // and then "year"; swapping the two changes the joined text and fails the row. An enumerator
    // absent from allCases is not visited at all and shows up only as a list that is too short.
    for (E value : allCases<E>()) {
        // Collected even if the check below fails, so the later list comparison still shows the
        // whole set of strings and not just those up to the first bad one.
        raw << rawValue(value);
        // Checks the way back, from string to enumerator, which the list comparison cannot see. If
        // two enumerators shared one string, it could lead back to just one of them and the other
        // would fail here. The name is streamed because this same line runs for each enumeration,
        // so the line alone would not tell which one broke. A fatal ASSERT would not compile here,
        // as it returns without a value.
        EXPECT_EQ(fromRawValue<E>(rawValue(value)), value) << name;
    }
    // The braces fill the members in the order they are declared. The two names have the same
    // type, and so do the two lists, so changing the order of the members would still compile
    // while mixing up found and expected values.
    return {name, enumName<E>, raw, std::move(expected)};
}

// Shared by the rows whose schemas each declare their own currency enumeration. A value added here
// is demanded of all those types at the same position, so a currency that only one schema accepts
// needs a separate list in that row.
const QStringList kCurrencies{"NGN", "USD", "GBP", "EUR", "GHS", "KES", "ZAR"};
const QStringList kIntervals{"month", "year"};
// Serves the plan codes of prices, plans and checkouts, and also the list of plans an add-on is
// available on, where the enumeration describes one element and not the list.
const QStringList kPlanCodes{"standard", "plus", "teams"};
// The last two codes also occur among the checkout kinds, but that enumeration is a separate one
// with nine values and its own order, so its row writes them out again.
const QStringList kAddonCodes{"extra_ip", "extra_devices", "residential_ip", "residential_gb"};
const QStringList kClients{"browser", "native"};
const QStringList kIntents{"sign_in", "sign_in_or_up"};
// Meant for devices only. Push installations have a different set, which includes "web", lacks
// "windows" and "linux" and starts with "ios", so that row cannot use this list.
const QStringList kDevicePlatforms{"android", "ios", "macos", "windows", "linux"};
// Used for the method asked for at checkout and for the one recorded on an invoice; a method added
// to just one of the two makes the other row fail.
const QStringList kMethods{"card", "transfer", "ussd", "app_store", "google_play"};
// Covers the methods offered when a second factor is required and the method sent to verify it.
// The kinds of an enrolled factor are a smaller set, "totp" and "passkey", and are therefore
// written out in their own row.
const QStringList kSecondFactors{"totp", "passkey", "recovery_code", "email_otp"};

} // namespace

// Holds one row for each enumeration by hand. Nothing finds new enumerations, so one added to a
// schema stays untested until it gets a row here.
TEST(SchemaEnumerations, RawValuesInDeclarationOrder) {
    // The array takes its size from the rows, so adding one needs no count to be updated. Building
    // it already runs the round-trip checks, which is why their failures are reported before any
    // list comparison. Enumerations with a single value, such as "authenticated", get a row too,
    // since their one string must match exactly.
    const EnumerationCase cases[] = {
        enumeration<User::PreferredCurrencyPayload>("User.PreferredCurrencyPayload", kCurrencies),
        enumeration<User::StatusPayload>("User.StatusPayload", {"active", "suspended", "pending_deletion"}),
        enumeration<UpdateUserPayload::PreferredCurrencyPayload>("UpdateUserPayload.PreferredCurrencyPayload",
                                                                 kCurrencies),
        enumeration<PhoneVerificationRequest::ChannelPayload>("PhoneVerificationRequest.ChannelPayload",
                                                              {"sms", "whatsapp"}),
        enumeration<PhoneVerificationStarted::ChannelPayload>("PhoneVerificationStarted.ChannelPayload",
                                                              {"sms", "whatsapp"}),
        enumeration<SignInCompleted::StatusPayload>("SignInCompleted.StatusPayload", {"authenticated"}),
        enumeration<StepUpGranted::StatusPayload>("StepUpGranted.StatusPayload", {"step_up_granted"}),
        enumeration<AuthenticatedResult::StatusPayload>("AuthenticatedResult.StatusPayload",
                                                        {"authenticated"}),
        enumeration<MfaRequiredResult::StatusPayload>("MfaRequiredResult.StatusPayload", {"mfa_required"}),
        enumeration<MfaRequiredResult::MethodsPayloadPayload>("MfaRequiredResult.MethodsPayloadPayload",
                                                              kSecondFactors),
        enumeration<VerifyOtpPayload::ClientPayload>("VerifyOtpPayload.ClientPayload", kClients),
        enumeration<VerifyOtpPayload::IntentPayload>("VerifyOtpPayload.IntentPayload", kIntents),
        enumeration<AppleSignInPayload::ClientPayload>("AppleSignInPayload.ClientPayload", kClients),
        enumeration<AppleSignInPayload::IntentPayload>("AppleSignInPayload.IntentPayload", kIntents),
        enumeration<AppleWebCallbackPayload::ClientPayload>("AppleWebCallbackPayload.ClientPayload",
                                                            kClients),
        enumeration<AppleWebCallbackPayload::IntentPayload>("AppleWebCallbackPayload.IntentPayload",
                                                            kIntents),
        enumeration<GoogleCallbackPayload::ClientPayload>("GoogleCallbackPayload.ClientPayload", kClients),
        enumeration<GoogleCallbackPayload::IntentPayload>("GoogleCallbackPayload.IntentPayload", kIntents),
        enumeration<MfaFactor::KindPayload>("MfaFactor.KindPayload", {"totp", "passkey"}),
        enumeration<MfaVerifyPayload::ClientPayload>("MfaVerifyPayload.ClientPayload", kClients),
        enumeration<MfaVerifyPayload::MethodPayload>("MfaVerifyPayload.MethodPayload", kSecondFactors),
        enumeration<MfaVerifyPayload::PurposePayload>("MfaVerifyPayload.PurposePayload",
                                                      {"sign_in", "step_up"}),
        enumeration<Device::PlatformPayload>("Device.PlatformPayload", kDevicePlatforms),
        enumeration<Device::StatePayload>("Device.StatePayload", {"connected", "idle", "revoked"}),
        enumeration<RegisterDevicePayload::PlatformPayload>("RegisterDevicePayload.PlatformPayload",
                                                            kDevicePlatforms),
        enumeration<UpdateDevicePayload::PhishingProtectionPayload>(
            "UpdateDevicePayload.PhishingProtectionPayload", {"off", "standard", "strict"}),
        enumeration<WireGuardPeer::RolePayload>("WireGuardPeer.RolePayload", {"primary", "backup"}),
        enumeration<DedicatedIpOwner::KindPayload>("DedicatedIpOwner.KindPayload", {"user", "team"}),
        enumeration<LeaseDedicatedIpPayload::KindPayload>("LeaseDedicatedIpPayload.KindPayload",
                                                          {"included", "extra", "residential"}),
        enumeration<AppStoreProduct::IntervalPayload>("AppStoreProduct.IntervalPayload", kIntervals),
        enumeration<GooglePlayBasePlan::IntervalPayload>("GooglePlayBasePlan.IntervalPayload", kIntervals),
        enumeration<AddonPrice::AvailableOnPayloadPayload>("AddonPrice.AvailableOnPayloadPayload",
                                                           kPlanCodes),
        enumeration<AddonPrice::CodePayload>("AddonPrice.CodePayload", kAddonCodes),
        enumeration<AddonPrice::CurrencyPayload>("AddonPrice.CurrencyPayload", kCurrencies),
        enumeration<AddonPrice::IntervalPayload>("AddonPrice.IntervalPayload", kIntervals),
        enumeration<Price::CurrencyPayload>("Price.CurrencyPayload", kCurrencies),
        enumeration<Price::IntervalPayload>("Price.IntervalPayload", kIntervals),
        enumeration<Price::PlanCodePayload>("Price.PlanCodePayload", kPlanCodes),
        enumeration<Plan::CodePayload>("Plan.CodePayload", kPlanCodes),
        enumeration<CreateCheckoutPayload::AddonCodePayload>("CreateCheckoutPayload.AddonCodePayload",
                                                             kAddonCodes),
        enumeration<CreateCheckoutPayload::CurrencyPayload>("CreateCheckoutPayload.CurrencyPayload",
                                                            kCurrencies),
        enumeration<CreateCheckoutPayload::IntervalPayload>("CreateCheckoutPayload.IntervalPayload",
                                                            kIntervals),
        enumeration<CreateCheckoutPayload::KindPayload>("CreateCheckoutPayload.KindPayload",
                                                        {"subscribe", "trial", "renewal", "change_plan",
                                                         "addon", "dedicated_ip", "seats", "residential_ip",
                                                         "residential_gb"}),
        enumeration<CreateCheckoutPayload::MethodPayload>("CreateCheckoutPayload.MethodPayload", kMethods),
        enumeration<CreateCheckoutPayload::PlanCodePayload>("CreateCheckoutPayload.PlanCodePayload",
                                                            kPlanCodes),
        enumeration<ChangePlanPayload::IntervalPayload>("ChangePlanPayload.IntervalPayload", kIntervals),
        enumeration<ChangePlanPayload::PlanCodePayload>("ChangePlanPayload.PlanCodePayload", kPlanCodes),
        enumeration<Invoice::CurrencyPayload>("Invoice.CurrencyPayload", kCurrencies),
        enumeration<Invoice::GatewayPayload>("Invoice.GatewayPayload", {"paystack", "juicyway", "blusalt"}),
        enumeration<Invoice::KindPayload>("Invoice.KindPayload", {"receipt", "company_invoice"}),
        enumeration<Invoice::MethodPayload>("Invoice.MethodPayload", kMethods),
        enumeration<Invoice::StatusPayload>("Invoice.StatusPayload",
                                            {"paid", "refunded", "partially_refunded"}),
        enumeration<InboxNotification::CategoryPayload>(
            "InboxNotification.CategoryPayload",
            {"security", "account", "renewal", "announcement", "service"}),
        enumeration<PushInstallation::PlatformPayload>("PushInstallation.PlatformPayload",
                                                       {"ios", "macos", "android", "web"}),
        enumeration<InviteMemberPayload::RolePayload>("InviteMemberPayload.RolePayload",
                                                      {"owner", "admin", "member"}),
        enumeration<Problem::TypePayload>("Problem._TypePayload", {"plan_expired",
                                                                   "device_limit",
                                                                   "data_allowance_exhausted",
                                                                   "location_not_included",
                                                                   "free_pool_full",
                                                                   "location_unavailable",
                                                                   "location_starting",
                                                                   "step_up_required",
                                                                   "mfa_required",
                                                                   "mfa_enrolment_required",
                                                                   "invalid_code",
                                                                   "code_expired",
                                                                   "too_many_attempts",
                                                                   "rate_limited",
                                                                   "unauthorized",
                                                                   "forbidden",
                                                                   "not_found",
                                                                   "user_not_found",
                                                                   "validation_error",
                                                                   "phone_unverified",
                                                                   "trial_already_used",
                                                                   "payment_failed",
                                                                   "seats_needed",
                                                                   "gateway_unavailable",
                                                                   "no_ip_capacity",
                                                                   "conflict",
                                                                   "not_implemented",
                                                                   "service_busy",
                                                                   "internal_error",
                                                                   "ad_filter_not_included",
                                                                   "web_payments_paused",
                                                                   "devices_in_use",
                                                                   "residential_not_in_plan",
                                                                   "residential_limit",
                                                                   "residential_out_of_stock",
                                                                   "top_up_unavailable"}),
    };
    // Both checks in the loop are non-fatal, so one run reports all rows that differ and not just
    // the first.
    for (const EnumerationCase& c : cases) {
        // One comparison covers spelling, number and order, and a failure prints both lists in
        // full: "sms whatsapp" against "whatsapp sms", for example. Joining with a space works
        // only while no raw value contains one, because a single value "a b" would look the same
        // as the two values "a" and "b".
        EXPECT_EQ(c.rawValues.join(u' ').toStdString(), c.expected.join(u' ').toStdString()) << c.name;
        // The name a type declares for itself need not follow its C++ spelling:
        // Problem::TypePayload is expected to declare "Problem._TypePayload", with an underscore.
        // The other rows use the C++ name with a dot in place of the colons.
        EXPECT_EQ(c.declaredName, c.name);
    }
}
