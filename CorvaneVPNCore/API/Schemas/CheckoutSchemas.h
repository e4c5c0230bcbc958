#pragma once

// Paying: the checkout order, its card details and summary lines, plan changes and store
// transactions.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

struct CheckoutCardDetails {
    std::optional<QString> accessCode;
    std::optional<QString> authorizationUrl;
    std::optional<QString> savedCardId;

    static constexpr auto jsonFields() {
        using S = CheckoutCardDetails;
        return std::make_tuple(field("accessCode", &S::accessCode),
                               field("authorizationUrl", &S::authorizationUrl),
                               field("savedCardId", &S::savedCardId));
    }
    bool operator==(const CheckoutCardDetails&) const = default;
};

struct CheckoutSummaryLine {
    qint64 amountMinor = 0;
    QString label;

    static constexpr auto jsonFields() {
        return std::make_tuple(field("amountMinor", &CheckoutSummaryLine::amountMinor),
                               field("label", &CheckoutSummaryLine::label));
    }
    bool operator==(const CheckoutSummaryLine&) const = default;
};

struct CreateCheckoutPayload {
    enum class AddonCodePayload { extraIp, extraDevices, residentialIp, residentialGb };
    friend constexpr auto enumCasesOf(AddonCodePayload) {
        using enum AddonCodePayload;
        return caseTable<AddonCodePayload>("CreateCheckoutPayload.AddonCodePayload",
                                           {{extraIp, "extra_ip"},
                                            {extraDevices, "extra_devices"},
                                            {residentialIp, "residential_ip"},
                                            {residentialGb, "residential_gb"}});
    }
    enum class CurrencyPayload { ngn, usd, gbp, eur, ghs, kes, zar };
    friend constexpr auto enumCasesOf(CurrencyPayload) {
        return currencyCases<CurrencyPayload>("CreateCheckoutPayload.CurrencyPayload");
    }
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        using enum IntervalPayload;
        return caseTable<IntervalPayload>("CreateCheckoutPayload.IntervalPayload",
                                          {{month, "month"}, {year, "year"}});
    }
    enum class KindPayload {
        subscribe,
        trial,
        renewal,
        changePlan,
        addon,
        dedicatedIp,
        seats,
        residentialIp,
        residentialGb
    };
    friend constexpr auto enumCasesOf(KindPayload) {
        using enum KindPayload;
        return caseTable<KindPayload>("CreateCheckoutPayload.KindPayload",
                                      {{subscribe, "subscribe"},
                                       {trial, "trial"},
                                       {renewal, "renewal"},
                                       {changePlan, "change_plan"},
                                       {addon, "addon"},
                                       {dedicatedIp, "dedicated_ip"},
                                       {seats, "seats"},
                                       {residentialIp, "residential_ip"},
                                       {residentialGb, "residential_gb"}});
    }
    enum class MethodPayload { card, transfer, ussd, appStore, googlePlay };
    friend constexpr auto enumCasesOf(MethodPayload) {
        using enum MethodPayload;
        return caseTable<MethodPayload>("CreateCheckoutPayload.MethodPayload", {{card, "card"},
                                                                                {transfer, "transfer"},
                                                                                {ussd, "ussd"},
                                                                                {appStore, "app_store"},
                                                                                {googlePlay, "google_play"}});
    }
    enum class PlanCodePayload { standard, plus, teams };
    friend constexpr auto enumCasesOf(PlanCodePayload) {
        using enum PlanCodePayload;
        return caseTable<PlanCodePayload>("CreateCheckoutPayload.PlanCodePayload",
                                          {{standard, "standard"}, {plus, "plus"}, {teams, "teams"}});
    }

    std::optional<AddonCodePayload> addonCode;
    CurrencyPayload currency{};
    std::optional<IntervalPayload> interval;
    KindPayload kind{};
    std::optional<QString> leaseId;
    std::optional<QString> locationCode;
    std::optional<qint64> memberCount;
    std::optional<MethodPayload> method;
    std::optional<PlanCodePayload> planCode;
    std::optional<qint64> quantity;
    std::optional<bool> saveCard;
    std::optional<QString> savedCardId;
    std::optional<QString> teamId;
    std::optional<QString> ussdBank;

    static constexpr auto jsonFields() {
        using S = CreateCheckoutPayload;
        return std::make_tuple(field("addonCode", &S::addonCode), field("currency", &S::currency),
                               field("interval", &S::interval), field("kind", &S::kind),
                               field("leaseId", &S::leaseId), field("locationCode", &S::locationCode),
                               field("memberCount", &S::memberCount), field("method", &S::method),
                               field("planCode", &S::planCode), field("quantity", &S::quantity),
                               field("saveCard", &S::saveCard), field("savedCardId", &S::savedCardId),
                               field("teamId", &S::teamId), field("ussdBank", &S::ussdBank));
    }
    bool operator==(const CreateCheckoutPayload&) const = default;
};

struct ChangePlanPayload {
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        using enum IntervalPayload;
        return caseTable<IntervalPayload>("ChangePlanPayload.IntervalPayload",
                                          {{month, "month"}, {year, "year"}});
    }
    enum class PlanCodePayload { standard, plus, teams };
    friend constexpr auto enumCasesOf(PlanCodePayload) {
        using enum PlanCodePayload;
        return caseTable<PlanCodePayload>("ChangePlanPayload.PlanCodePayload",
                                          {{standard, "standard"}, {plus, "plus"}, {teams, "teams"}});
    }

    IntervalPayload interval{};
    PlanCodePayload planCode{};

    static constexpr auto jsonFields() {
        return std::make_tuple(field("interval", &ChangePlanPayload::interval),
                               field("planCode", &ChangePlanPayload::planCode));
    }
    bool operator==(const ChangePlanPayload&) const = default;
};

struct AppStoreTransactionPayload {
    std::optional<QString> leaseId;
    QString signedTransaction;

    static constexpr auto jsonFields() {
        return std::make_tuple(field("leaseId", &AppStoreTransactionPayload::leaseId),
                               field("signedTransaction", &AppStoreTransactionPayload::signedTransaction));
    }
    bool operator==(const AppStoreTransactionPayload&) const = default;
};

} // namespace corvane::Components::Schemas
