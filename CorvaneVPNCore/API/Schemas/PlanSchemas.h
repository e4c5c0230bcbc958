/*
 * Models what can be bought, with each struct tying its members to JSON keys in jsonFields(). Plan
 * and AddonPrice are the two roots, each listed through its own DataList envelope. A Plan holds
 * its Price list, and both roots can hold lists of AppStoreProduct and GooglePlayBasePlan, so
 * those types are declared first. The enums for interval, currency and plan are repeated per
 * struct as separate types, so a value has to be converted, not assigned, when it moves between
 * structs.
 */
#pragma once

// The plan catalogue: plans, their prices, add-ons and the store products behind them.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

struct AppStoreProduct {
    // The same two cases are declared again in GooglePlayBasePlan, AddonPrice and Price. A new
    // interval has to be added to all four enums and their tables.
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        using enum IntervalPayload;
        return caseTable<IntervalPayload>("AppStoreProduct.IntervalPayload",
                                          {{month, "month"}, {year, "year"}});
    }

    // May be absent, while renews is always true or false. Testing this optional in a condition
    // asks for presence, so a held false would pass as true.
    std::optional<bool> consumable;
    IntervalPayload interval{};
    QString productId;
    bool renews = false;
    // An empty slot is not slot 0: operator== treats the two as different, so do not fold them
    // with value_or(0) where that matters.
    std::optional<qint64> slot;

    static constexpr auto jsonFields() {
        using S = AppStoreProduct;
        return fieldList(field("consumable", &S::consumable), field("interval", &S::interval),
                         field("productId", &S::productId), field("renews", &S::renews),
                         field("slot", &S::slot));
    }
    bool operator==(const AppStoreProduct&) const = default;
};

struct GooglePlayBasePlan {
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        using enum IntervalPayload;
        return caseTable<IntervalPayload>("GooglePlayBasePlan.IntervalPayload",
                                          {{month, "month"}, {year, "year"}});
    }

    // Together with productId this makes two identifiers, where AppStoreProduct has only its
    // productId. Both are plain texts, so nothing stops them from being swapped by mistake in
    // positional initialisation.
    QString basePlanId;
    IntervalPayload interval{};
    QString productId;
    std::optional<qint64> slot;

    static constexpr auto jsonFields() {
        using S = GooglePlayBasePlan;
        return fieldList(field("basePlanId", &S::basePlanId), field("interval", &S::interval),
                         field("productId", &S::productId), field("slot", &S::slot));
    }
    bool operator==(const GooglePlayBasePlan&) const = default;
};

struct GooglePlayProduct {
    QString productId;
    // Always a number here and 0 by default, while the units of AddonPrice may be absent.
    qint64 units = 0;

    static constexpr auto jsonFields() {
        return fieldList(field("productId", &GooglePlayProduct::productId),
                         field("units", &GooglePlayProduct::units));
    }
    bool operator==(const GooglePlayProduct&) const = default;
};

struct AddonPrice {
    // These are the same three plans as in Price::PlanCodePayload and Plan::CodePayload. The three
    // enums are unrelated types, so a new plan means a new case and a new table entry in each.
    enum class AvailableOnPayloadPayload { standard, plus, teams };
    friend constexpr auto enumCasesOf(AvailableOnPayloadPayload) {
        using enum AvailableOnPayloadPayload;
        return caseTable<AvailableOnPayloadPayload>(
            "AddonPrice.AvailableOnPayloadPayload",
            {{standard, "standard"}, {plus, "plus"}, {teams, "teams"}});
    }
    enum class CodePayload { extraIp, extraDevices, residentialIp, residentialGb };
    friend constexpr auto enumCasesOf(CodePayload) {
        using enum CodePayload;
        // Each pair names its enumerator, so the order of the table need not follow the enum. For
        // example, residentialGb pairs with "residential_gb".
        return caseTable<CodePayload>("AddonPrice.CodePayload", {{extraIp, "extra_ip"},
                                                                 {extraDevices, "extra_devices"},
                                                                 {residentialIp, "residential_ip"},
                                                                 {residentialGb, "residential_gb"}});
    }
    enum class CurrencyPayload { ngn, usd, gbp, eur, ghs, kes, zar };
    friend constexpr auto enumCasesOf(CurrencyPayload) {
        // The table is built by the shared currencyCases(), as for Price and Invoice; only the
        // enum type and its name differ.
        return currencyCases<CurrencyPayload>("AddonPrice.CurrencyPayload");
    }
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        using enum IntervalPayload;
        return caseTable<IntervalPayload>("AddonPrice.IntervalPayload", {{month, "month"}, {year, "year"}});
    }

    qint64 amountMinor = 0;
    // An optional list has three states: absent, present but empty, and filled. Check presence
    // before looping, since dereferencing an empty optional is undefined behaviour.
    std::optional<QList<AppStoreProduct>> appStoreProducts;
    // A list of cases, not a set: order and duplicates are kept and count in operator==, so
    // {standard, plus} differs from {plus, standard}.
    QList<AvailableOnPayloadPayload> availableOn;
    CodePayload code{};
    CurrencyPayload currency{};
    QString description;
    std::optional<QList<GooglePlayBasePlan>> googlePlayBasePlans;
    std::optional<QList<GooglePlayProduct>> googlePlayProducts;
    IntervalPayload interval{};
    QString name;
    std::optional<qint64> units;

    static constexpr auto jsonFields() {
        using S = AddonPrice;
        return fieldList(
            field("amountMinor", &S::amountMinor), field("appStoreProducts", &S::appStoreProducts),
            field("availableOn", &S::availableOn), field("code", &S::code), field("currency", &S::currency),
            field("description", &S::description), field("googlePlayBasePlans", &S::googlePlayBasePlans),
            field("googlePlayProducts", &S::googlePlayProducts), field("interval", &S::interval),
            field("name", &S::name), field("units", &S::units));
    }
    bool operator==(const AddonPrice&) const = default;
};

struct Price {
    enum class CurrencyPayload { ngn, usd, gbp, eur, ghs, kes, zar };
    friend constexpr auto enumCasesOf(CurrencyPayload) {
        return currencyCases<CurrencyPayload>("Price.CurrencyPayload");
    }
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        using enum IntervalPayload;
        return caseTable<IntervalPayload>("Price.IntervalPayload", {{month, "month"}, {year, "year"}});
    }
    enum class PlanCodePayload { standard, plus, teams };
    friend constexpr auto enumCasesOf(PlanCodePayload) {
        using enum PlanCodePayload;
        return caseTable<PlanCodePayload>("Price.PlanCodePayload",
                                          {{standard, "standard"}, {plus, "plus"}, {teams, "teams"}});
    }

    qint64 amountMinor = 0;
    CurrencyPayload currency{};
    QString id;
    IntervalPayload interval{};
    // Separate from amountMinor and not computed from it. An empty value means no figure was
    // given, whereas a held 0 is a figure of zero.
    std::optional<qint64> perMemberMinor;
    // Repeats the plan inside each price. Plan::code has another type, so comparing the two
    // directly does not compile, and nothing here checks that they agree.
    PlanCodePayload planCode{};

    static constexpr auto jsonFields() {
        using S = Price;
        return fieldList(field("amountMinor", &S::amountMinor), field("currency", &S::currency),
                         field("id", &S::id), field("interval", &S::interval),
                         field("perMemberMinor", &S::perMemberMinor), field("planCode", &S::planCode));
    }
    bool operator==(const Price&) const = default;
};

struct Plan {
    enum class CodePayload { standard, plus, teams };
    friend constexpr auto enumCasesOf(CodePayload) {
        using enum CodePayload;
        return caseTable<CodePayload>("Plan.CodePayload",
                                      {{standard, "standard"}, {plus, "plus"}, {teams, "teams"}});
    }

    // Absent and empty stay distinct here too; the same holds for googlePlayBasePlans. There is no
    // googlePlayProducts on a plan, only on an AddonPrice.
    std::optional<QList<AppStoreProduct>> appStoreProducts;
    bool autoRenews = false;
    CodePayload code{};
    qint64 deviceLimit = 0;
    QList<QString> features;
    std::optional<QList<GooglePlayBasePlan>> googlePlayBasePlans;
    // Of the two "includes" members only this one can be absent. Code that reads it has to decide
    // what absence means, while includesDedicatedIp is simply false by default.
    std::optional<bool> includesAdFilter;
    bool includesDedicatedIp = false;
    QString name;
    // One flat list for all currencies and intervals. Each Price names its own, so finding a price
    // means matching both currency and interval, not relying on a position.
    QList<Price> prices;
    QString tagline;
    qint64 trialDays = 0;

    static constexpr auto jsonFields() {
        using S = Plan;
        return fieldList(
            field("appStoreProducts", &S::appStoreProducts), field("autoRenews", &S::autoRenews),
            field("code", &S::code), field("deviceLimit", &S::deviceLimit), field("features", &S::features),
            field("googlePlayBasePlans", &S::googlePlayBasePlans),
            field("includesAdFilter", &S::includesAdFilter),
            field("includesDedicatedIp", &S::includesDedicatedIp), field("name", &S::name),
            field("prices", &S::prices), field("tagline", &S::tagline), field("trialDays", &S::trialDays));
    }
    bool operator==(const Plan&) const = default;
};

using DataListPlan = DataList<Plan>;
using DataListAddonPrice = DataList<AddonPrice>;

} // namespace corvane::Components::Schemas
