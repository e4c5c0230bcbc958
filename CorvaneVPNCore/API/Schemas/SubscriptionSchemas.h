/*
 * Billing records for one account, together with the bodies that ask to change them. Subscription
 * is the centre: it holds its add-ons in a list and its two pending changes as optionals, so those
 * types are defined first. A plan change goes out as ChangePlanPayload, and ChangePlanPreview
 * describes its cost and timing. Enumerations with equal cases, such as the plan codes, are
 * separate types in each record, so moving a value between records means mapping it case by case.
 * Amounts are whole numbers throughout, without floating point.
 */
#pragma once

// What the account pays for and with what: the subscription with its add-ons, scheduled change
// and announced price change, the saved cards, and the bodies that change a subscription. Status
// and renewal method of a subscription stay free texts; the billing model gives them meaning.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

// An extra bought on top of the plan. One struct serves all four codes, so members that do not
// concern an add-on can stay unset.
struct SubscriptionAddon {
    enum class CodePayload { extraIp, extraDevices, residentialIp, residentialGb };
    friend constexpr auto enumCasesOf(CodePayload) {
        using enum CodePayload;
        return caseTable<CodePayload>("SubscriptionAddon.CodePayload", {{extraIp, "extra_ip"},
                                                                        {extraDevices, "extra_devices"},
                                                                        {residentialIp, "residential_ip"},
                                                                        {residentialGb, "residential_gb"}});
    }
    enum class SourcePayload { dashboard, appStore, googlePlay };
    friend constexpr auto enumCasesOf(SourcePayload) {
        using enum SourcePayload;
        return caseTable<SourcePayload>(
            "SubscriptionAddon.SourcePayload",
            {{dashboard, "dashboard"}, {appStore, "app_store"}, {googlePlay, "google_play"}});
    }

    // Has three states: unset, false and true. Testing the optional itself asks only whether a
    // value is present, so an optional holding false passes such a test; use value_or(false) to
    // read the flag. The same holds for awaitingLocation and cancelAtPeriodEnd.
    std::optional<bool> absorbed;
    // The add-on names no currency; the one at hand is that of the Subscription whose list holds
    // it.
    qint64 amountMinor = 0;
    std::optional<bool> awaitingLocation;
    std::optional<bool> cancelAtPeriodEnd;
    // Value-initialised to extraIp, so a default-built add-on looks like a real one apart from its
    // quantity of 0.
    CodePayload code{};
    std::optional<qint64> devices;
    std::optional<QDateTime> expiresAt;
    qint64 quantity = 0;
    // Test for presence and not for a non-zero value: an optional holding 0 is different from an
    // unset one.
    std::optional<qint64> slot;
    std::optional<SourcePayload> source;

    static constexpr auto jsonFields() {
        using S = SubscriptionAddon;
        return fieldList(field("absorbed", &S::absorbed), field("amountMinor", &S::amountMinor),
                         field("awaitingLocation", &S::awaitingLocation),
                         field("cancelAtPeriodEnd", &S::cancelAtPeriodEnd), field("code", &S::code),
                         field("devices", &S::devices), field("expiresAt", &S::expiresAt),
                         field("quantity", &S::quantity), field("slot", &S::slot),
                         field("source", &S::source));
    }
    bool operator==(const SubscriptionAddon&) const = default;
};

// A change of plan that takes effect later.
struct ScheduledChange {
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        return intervalCases<IntervalPayload>("ScheduledChange.IntervalPayload");
    }
    enum class PlanCodePayload { standard, plus, teams };
    friend constexpr auto enumCasesOf(PlanCodePayload) {
        return planCodeCases<PlanCodePayload>("ScheduledChange.PlanCodePayload");
    }

    // Optional here but a plain number in Subscription, so code that shows the future limit has to
    // handle its absence.
    std::optional<qint64> deviceLimit;
    QDateTime effectiveAt;
    IntervalPayload interval{};
    // A different type from Subscription::PlanCodePayload despite the equal cases; comparing the
    // scheduled plan with the current one needs a conversion first.
    PlanCodePayload planCode{};

    static constexpr auto jsonFields() {
        using S = ScheduledChange;
        return fieldList(field("deviceLimit", &S::deviceLimit), field("effectiveAt", &S::effectiveAt),
                         field("interval", &S::interval), field("planCode", &S::planCode));
    }
    bool operator==(const ScheduledChange&) const = default;
};

// A price change announced for a subscription.
struct UpcomingPriceChange {
    // Like an add-on's amount, this comes without a currency, so it has to be read together with
    // the Subscription that holds the record.
    qint64 amountMinor = 0;
    QDateTime effectiveAt;
    QDateTime noticeSentAt;

    static constexpr auto jsonFields() {
        using S = UpcomingPriceChange;
        return fieldList(field("amountMinor", &S::amountMinor), field("effectiveAt", &S::effectiveAt),
                         field("noticeSentAt", &S::noticeSentAt));
    }
    bool operator==(const UpcomingPriceChange&) const = default;
};

// The current plan, its period and its price. Most optional members are independent of each other:
// nothing here ensures that lockedUntil accompanies lockedAmountMinor, or refundableUntil
// accompanies refundableAmountMinor, so test each before use.
struct Subscription {
    enum class CurrencyPayload { ngn, usd, gbp, eur, ghs, kes, zar };
    friend constexpr auto enumCasesOf(CurrencyPayload) {
        // The shared table needs all seven names in the enumeration; leaving one out stops the
        // compilation.
        return currencyCases<CurrencyPayload>("Subscription.CurrencyPayload");
    }
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        return intervalCases<IntervalPayload>("Subscription.IntervalPayload");
    }
    enum class PlanCodePayload { standard, plus, teams };
    friend constexpr auto enumCasesOf(PlanCodePayload) {
        return planCodeCases<PlanCodePayload>("Subscription.PlanCodePayload");
    }

    QList<SubscriptionAddon> addons;
    qint64 amountMinor = 0;
    bool cancelAtPeriodEnd = false;
    CurrencyPayload currency{};
    // The end stands before the start because members follow the order of their keys, where "E"
    // sorts before "S". Both have the same type, so initialising by position in the expected order
    // of time would swap them without a compiler error.
    QDateTime currentPeriodEnd;
    QDateTime currentPeriodStart;
    qint64 deviceLimit = 0;
    std::optional<QDateTime> graceEndsAt;
    QString id;
    IntervalPayload interval{};
    // Unset and 0 are different values: an optional holding 0 is a stated amount of nothing.
    std::optional<qint64> lockedAmountMinor;
    std::optional<QDateTime> lockedUntil;
    std::optional<qint64> memberCount;
    std::optional<QDateTime> nextReminderAt;
    std::optional<QString> paymentMethodId;
    PlanCodePayload planCode{};
    QString priceId;
    std::optional<qint64> refundableAmountMinor;
    std::optional<QDateTime> refundableUntil;
    // Plain text, whereas RenewalMethodPayload takes an enumeration. Sending the current method
    // back therefore means matching this text to one of the five cases and deciding what to do
    // when none fits.
    QString renewMethod;
    // Separate from upcomingPriceChange: either, both or neither can be set, and each brings its
    // own effectiveAt.
    std::optional<ScheduledChange> scheduledChange;
    QString status;
    std::optional<QDateTime> trialEndsAt;
    std::optional<UpcomingPriceChange> upcomingPriceChange;

    static constexpr auto jsonFields() {
        using S = Subscription;
        // The strings are the names in the JSON and the pointers are the C++ side, so renaming a
        // member leaves the format alone while editing a string changes it. A member added to the
        // struct but not to this table would still count in operator==, yet would not be read or
        // written.
        return fieldList(
            field("addons", &S::addons), field("amountMinor", &S::amountMinor),
            field("cancelAtPeriodEnd", &S::cancelAtPeriodEnd), field("currency", &S::currency),
            field("currentPeriodEnd", &S::currentPeriodEnd),
            field("currentPeriodStart", &S::currentPeriodStart), field("deviceLimit", &S::deviceLimit),
            field("graceEndsAt", &S::graceEndsAt), field("id", &S::id), field("interval", &S::interval),
            field("lockedAmountMinor", &S::lockedAmountMinor), field("lockedUntil", &S::lockedUntil),
            field("memberCount", &S::memberCount), field("nextReminderAt", &S::nextReminderAt),
            field("paymentMethodId", &S::paymentMethodId), field("planCode", &S::planCode),
            field("priceId", &S::priceId), field("refundableAmountMinor", &S::refundableAmountMinor),
            field("refundableUntil", &S::refundableUntil), field("renewMethod", &S::renewMethod),
            field("scheduledChange", &S::scheduledChange), field("status", &S::status),
            field("trialEndsAt", &S::trialEndsAt), field("upcomingPriceChange", &S::upcomingPriceChange));
    }
    // Compares the add-on list in order as well, so the same add-ons in another order make two
    // subscriptions unequal.
    bool operator==(const Subscription&) const = default;
};

// A payment card saved on the account.
struct SavedCard {
    enum class BrandPayload { verve, visa, mastercard, amex };
    friend constexpr auto enumCasesOf(BrandPayload) {
        using enum BrandPayload;
        return caseTable<BrandPayload>(
            "SavedCard.BrandPayload",
            {{verve, "verve"}, {visa, "visa"}, {mastercard, "mastercard"}, {amex, "amex"}});
    }
    enum class CurrencyPayload { ngn, usd, gbp, eur, ghs, kes, zar };
    friend constexpr auto enumCasesOf(CurrencyPayload) {
        return currencyCases<CurrencyPayload>("SavedCard.CurrencyPayload");
    }
    enum class GatewayPayload { paystack, juicyway, blusalt };
    friend constexpr auto enumCasesOf(GatewayPayload) {
        using enum GatewayPayload;
        return caseTable<GatewayPayload>(
            "SavedCard.GatewayPayload",
            {{paystack, "paystack"}, {juicyway, "juicyway"}, {blusalt, "blusalt"}});
    }

    BrandPayload brand{};
    CurrencyPayload currency{};
    // Starts at 0, which is no calendar month, so an unfilled record has no usable expiry. The
    // range is not checked here.
    qint64 expMonth = 0;
    qint64 expYear = 0;
    GatewayPayload gateway{};
    QString id;
    // A flag on each card and not one identifier for the account, so a list can hold none or
    // several with it set; code that looks for the default card has to allow for both.
    bool isDefault = false;
    // Kept as text so that leading zeros survive: "0042" would become 42 as a number.
    QString last4;

    static constexpr auto jsonFields() {
        using S = SavedCard;
        return fieldList(field("brand", &S::brand), field("currency", &S::currency),
                         field("expMonth", &S::expMonth), field("expYear", &S::expYear),
                         field("gateway", &S::gateway), field("id", &S::id),
                         field("isDefault", &S::isDefault), field("last4", &S::last4));
    }
    bool operator==(const SavedCard&) const = default;
};

// The target of a plan change. The interval and the plan are always both stated, even when only
// one of them changes.
struct ChangePlanPayload {
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        using enum IntervalPayload;
        // Written out here and not taken from intervalCases(), with the same pairs. A change to
        // the shared table does not reach this one, nor the plan codes below.
        return caseTable<IntervalPayload>("ChangePlanPayload.IntervalPayload",
                                          {{month, "month"}, {year, "year"}});
    }
    enum class PlanCodePayload { standard, plus, teams };
    friend constexpr auto enumCasesOf(PlanCodePayload) {
        using enum PlanCodePayload;
        return caseTable<PlanCodePayload>("ChangePlanPayload.PlanCodePayload",
                                          {{standard, "standard"}, {plus, "plus"}, {teams, "teams"}});
    }

    // Both members start at their first case, so an untouched payload is a valid-looking request
    // for the standard plan by the month. Set both before sending.
    IntervalPayload interval{};
    PlanCodePayload planCode{};

    static constexpr auto jsonFields() {
        return fieldList(field("interval", &ChangePlanPayload::interval),
                         field("planCode", &ChangePlanPayload::planCode));
    }
    bool operator==(const ChangePlanPayload&) const = default;
};

// Carries a signed App Store transaction to the service, with an optional lease identifier.
struct AppStoreTransactionPayload {
    std::optional<QString> leaseId;
    // Passed on as opaque text; any edit to it would invalidate the signature.
    QString signedTransaction;

    static constexpr auto jsonFields() {
        return fieldList(field("leaseId", &AppStoreTransactionPayload::leaseId),
                         field("signedTransaction", &AppStoreTransactionPayload::signedTransaction));
    }
    bool operator==(const AppStoreTransactionPayload&) const = default;
};

// What a change of plan would cost; both amounts are in the one currency.
struct ChangePlanPreview {
    enum class CurrencyPayload { ngn, usd, gbp, eur, ghs, kes, zar };
    friend constexpr auto enumCasesOf(CurrencyPayload) {
        return currencyCases<CurrencyPayload>("ChangePlanPreview.CurrencyPayload");
    }
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        return intervalCases<IntervalPayload>("ChangePlanPreview.IntervalPayload");
    }
    enum class PlanCodePayload { standard, plus, teams };
    friend constexpr auto enumCasesOf(PlanCodePayload) {
        return planCodeCases<PlanCodePayload>("ChangePlanPreview.PlanCodePayload");
    }

    qint64 amountMinor = 0;
    CurrencyPayload currency{};
    QDateTime effectiveAt;
    // Held next to effectiveAt and not derived from it, so the two are not forced to agree.
    bool immediate = false;
    IntervalPayload interval{};
    PlanCodePayload planCode{};
    // Signed like amountMinor, so a negative value can be held; display code should not assume a
    // sign.
    qint64 prorationMinor = 0;

    static constexpr auto jsonFields() {
        using S = ChangePlanPreview;
        return fieldList(field("amountMinor", &S::amountMinor), field("currency", &S::currency),
                         field("effectiveAt", &S::effectiveAt), field("immediate", &S::immediate),
                         field("interval", &S::interval), field("planCode", &S::planCode),
                         field("prorationMinor", &S::prorationMinor));
    }
    bool operator==(const ChangePlanPreview&) const = default;
};

// Its one member is optional, so a default-built body states no choice about a refund.
struct CancelSubscriptionPayload {
    // Unset, false and true are three different values. Assign false to decline explicitly, and
    // read it through the contained value, since an optional holding false still tests as present.
    std::optional<bool> refund;

    static constexpr auto jsonFields() {
        return fieldList(field("refund", &CancelSubscriptionPayload::refund));
    }
    bool operator==(const CancelSubscriptionPayload&) const = default;
};

// How renewals are paid, with the saved card that pays them when there is one.
struct RenewalMethodPayload {
    // Shares appStore and googlePlay with SubscriptionAddon::SourcePayload, but at other
    // positions: appStore is 1 there and 3 here. A cast from that type would turn appStore into
    // transfer, so convert by name or by raw value.
    enum class RenewMethodPayload { card, transfer, ussd, appStore, googlePlay };
    friend constexpr auto enumCasesOf(RenewMethodPayload) {
        using enum RenewMethodPayload;
        return caseTable<RenewMethodPayload>("RenewalMethodPayload.RenewMethodPayload",
                                             {{card, "card"},
                                              {transfer, "transfer"},
                                              {ussd, "ussd"},
                                              {appStore, "app_store"},
                                              {googlePlay, "google_play"}});
    }

    // Not tied to the method by the type: a card method without an identifier, or a transfer with
    // one, can be built. Whoever fills the body has to keep the pair consistent.
    std::optional<QString> paymentMethodId;
    // Starts as card, so a body built only to name another method has to set this explicitly.
    RenewMethodPayload renewMethod{};

    static constexpr auto jsonFields() {
        return fieldList(field("paymentMethodId", &RenewalMethodPayload::paymentMethodId),
                         field("renewMethod", &RenewalMethodPayload::renewMethod));
    }
    bool operator==(const RenewalMethodPayload&) const = default;
};

using DataSubscription = Data<Subscription>;
using DataNullableSubscription = DataNullable<Subscription>;
using DataListSavedCard = DataList<SavedCard>;
using DataChangePlanPreview = Data<ChangePlanPreview>;

} // namespace corvane::Components::Schemas
