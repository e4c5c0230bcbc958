/*
 * Models an order for a web payment and the checkout that comes of it as plain value structs with
 * memberwise equality. For JSON, jsonFields ties a key to a member pointer and enumCasesOf ties an
 * enumerator to its text, so generic code can walk a type without knowing it.
 * CreateCheckoutPayload stands bare, while Checkout has the DataCheckout envelope and nests the
 * card, transfer and USSD structs as optionals beside its list of summary lines. The two large
 * structs declare their own enums with matching cases, so a new plan, method or kind belongs in
 * both.
 */
#pragma once

// Paying through the service's web payments: the checkout order, and the checkout with its
// card, transfer and USSD details and its summary lines.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

// The three texts are independent optionals, so a reader tests each one before use, and an absent
// text stays distinct from an empty one.
struct CheckoutCardDetails {
    std::optional<QString> accessCode;
    std::optional<QString> authorizationUrl;
    std::optional<QString> savedCardId;

    // Static and constexpr, so the list is available without an instance. The keys are string
    // literals: renaming a member leaves the JSON unchanged, while a member left out of the list
    // still counts in operator== but has no JSON key.
    static constexpr auto jsonFields() {
        using S = CheckoutCardDetails;
        return fieldList(field("accessCode", &S::accessCode), field("authorizationUrl", &S::authorizationUrl),
                         field("savedCardId", &S::savedCardId));
    }
    // Two empty optionals compare equal; an empty optional differs from one that holds an empty
    // text.
    bool operator==(const CheckoutCardDetails&) const = default;
};

// A line has no currency of its own; the one that goes with it is Checkout::currency.
struct CheckoutSummaryLine {
    // A signed 64-bit integer, so sums stay free of floating-point rounding and a negative amount
    // can be represented.
    qint64 amountMinor = 0;
    QString label;

    static constexpr auto jsonFields() {
        return fieldList(field("amountMinor", &CheckoutSummaryLine::amountMinor),
                         field("label", &CheckoutSummaryLine::label));
    }
    bool operator==(const CheckoutSummaryLine&) const = default;
};

// Only currency and kind are plain members; the other twelve are optional. The struct does not tie
// them to a kind, so the code that fills it decides which ones go with the kind it orders.
struct CreateCheckoutPayload {
    enum class AddonCodePayload { extraIp, extraDevices, residentialIp, residentialGb };
    // A friend defined in the struct is found by argument-dependent lookup, because the enum is a
    // member of that struct. The parameter has no name since only its type matters: it selects
    // this table among the overloads. The text can differ from the enumerator, as extraIp stands
    // for "extra_ip".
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
        // The texts are not listed here: currencyCases receives just the enum type and the name,
        // and supplies the pairs itself. A currency added to the enum therefore has to be known to
        // that helper as well.
        return currencyCases<CurrencyPayload>("CreateCheckoutPayload.CurrencyPayload");
    }
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        using enum IntervalPayload;
        return caseTable<IntervalPayload>("CreateCheckoutPayload.IntervalPayload",
                                          {{month, "month"}, {year, "year"}});
    }
    // residentialIp and residentialGb are also addon codes. Scoped enums keep the two sets apart,
    // and the "using enum" inside each friend confines the short names to that function, so they
    // do not clash.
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
        // Nine enumerators, nine pairs. A new kind needs its pair here too, since the enum itself
        // carries no text; changePlan, for example, is "change_plan" in JSON.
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
    // Starts as the first enumerator, ngn. An untouched member cannot be told from a chosen ngn,
    // so the caller sets it explicitly.
    CurrencyPayload currency{};
    std::optional<IntervalPayload> interval;
    // Starts as subscribe, the first enumerator; reordering the enum would change this default.
    KindPayload kind{};
    std::optional<QString> leaseId;
    std::optional<QString> locationCode;
    // Empty means not given, which is different from 0.
    std::optional<qint64> memberCount;
    // Optional in the order but a plain member of Checkout, so an order may leave the method open
    // while a checkout names one.
    std::optional<MethodPayload> method;
    std::optional<PlanCodePayload> planCode;
    std::optional<qint64> quantity;
    // Has three states: empty, false and true. An explicit false is therefore not the same as
    // giving no answer.
    std::optional<bool> saveCard;
    // The same key as in CheckoutCardDetails, but here it sits at the top level of the order.
    std::optional<QString> savedCardId;
    std::optional<QString> teamId;
    std::optional<QString> ussdBank;

    static constexpr auto jsonFields() {
        using S = CreateCheckoutPayload;
        // Enum members are listed like any other; their texts come from the enumCasesOf overload
        // for the member's type.
        return fieldList(field("addonCode", &S::addonCode), field("currency", &S::currency),
                         field("interval", &S::interval), field("kind", &S::kind),
                         field("leaseId", &S::leaseId), field("locationCode", &S::locationCode),
                         field("memberCount", &S::memberCount), field("method", &S::method),
                         field("planCode", &S::planCode), field("quantity", &S::quantity),
                         field("saveCard", &S::saveCard), field("savedCardId", &S::savedCardId),
                         field("teamId", &S::teamId), field("ussdBank", &S::ussdBank));
    }
    bool operator==(const CreateCheckoutPayload&) const = default;
};

// The account to pay into by bank transfer.
struct CheckoutTransferDetails {
    QString accountName;
    // Kept as text because leading zeros count: 0123456789 would lose its first digit as a number.
    QString accountNumber;
    QString bankName;
    QDateTime expiresAt;

    static constexpr auto jsonFields() {
        using S = CheckoutTransferDetails;
        return fieldList(field("accountName", &S::accountName), field("accountNumber", &S::accountNumber),
                         field("bankName", &S::bankName), field("expiresAt", &S::expiresAt));
    }
    // QDateTime compares moments, so the same expiry written with another UTC offset is still
    // equal.
    bool operator==(const CheckoutTransferDetails&) const = default;
};

// The code to dial for a USSD payment.
struct CheckoutUssdDetails {
    QString bankName;
    // USSD codes contain characters such as * and #, so this has to be text.
    QString code;
    QDateTime expiresAt;

    static constexpr auto jsonFields() {
        using S = CheckoutUssdDetails;
        return fieldList(field("bankName", &S::bankName), field("code", &S::code),
                         field("expiresAt", &S::expiresAt));
    }
    bool operator==(const CheckoutUssdDetails&) const = default;
};

// Its enums share names and cases with those of CreateCheckoutPayload but are distinct types, so a
// value from the order cannot be assigned to or compared with one here without a conversion.
struct Checkout {
    enum class AddonCodePayload { extraIp, extraDevices, residentialIp, residentialGb };
    friend constexpr auto enumCasesOf(AddonCodePayload) {
        using enum AddonCodePayload;
        // The name passed first starts with "Checkout.", which keeps this table distinguishable
        // from the order's table of the same cases.
        return caseTable<AddonCodePayload>("Checkout.AddonCodePayload", {{extraIp, "extra_ip"},
                                                                         {extraDevices, "extra_devices"},
                                                                         {residentialIp, "residential_ip"},
                                                                         {residentialGb, "residential_gb"}});
    }
    enum class CurrencyPayload { ngn, usd, gbp, eur, ghs, kes, zar };
    friend constexpr auto enumCasesOf(CurrencyPayload) {
        return currencyCases<CurrencyPayload>("Checkout.CurrencyPayload");
    }
    // Has no counterpart in CreateCheckoutPayload: the order cannot name a gateway, the checkout
    // reports one.
    enum class GatewayPayload { paystack, juicyway, blusalt };
    friend constexpr auto enumCasesOf(GatewayPayload) {
        using enum GatewayPayload;
        return caseTable<GatewayPayload>(
            "Checkout.GatewayPayload",
            {{paystack, "paystack"}, {juicyway, "juicyway"}, {blusalt, "blusalt"}});
    }
    enum class IntervalPayload { month, year };
    friend constexpr auto enumCasesOf(IntervalPayload) {
        using enum IntervalPayload;
        return caseTable<IntervalPayload>("Checkout.IntervalPayload", {{month, "month"}, {year, "year"}});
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
        return caseTable<KindPayload>("Checkout.KindPayload", {{subscribe, "subscribe"},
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
        return caseTable<MethodPayload>("Checkout.MethodPayload", {{card, "card"},
                                                                   {transfer, "transfer"},
                                                                   {ussd, "ussd"},
                                                                   {appStore, "app_store"},
                                                                   {googlePlay, "google_play"}});
    }
    enum class PlanCodePayload { standard, plus, teams };
    friend constexpr auto enumCasesOf(PlanCodePayload) {
        using enum PlanCodePayload;
        return caseTable<PlanCodePayload>("Checkout.PlanCodePayload",
                                          {{standard, "standard"}, {plus, "plus"}, {teams, "teams"}});
    }
    enum class StatusPayload { awaitingPayment, processing, paid, failed, expired };
    friend constexpr auto enumCasesOf(StatusPayload) {
        using enum StatusPayload;
        // awaitingPayment is the one case whose text differs from its enumerator,
        // "awaiting_payment"; the other four are spelled alike.
        return caseTable<StatusPayload>("Checkout.StatusPayload", {{awaitingPayment, "awaiting_payment"},
                                                                   {processing, "processing"},
                                                                   {paid, "paid"},
                                                                   {failed, "failed"},
                                                                   {expired, "expired"}});
    }

    std::optional<AddonCodePayload> addonCode;
    // Card, transfer and ussd are separate optionals that the struct does not link to method, so
    // test the one you need for presence rather than inferring it from the method.
    std::optional<CheckoutCardDetails> card;
    QDateTime createdAt;
    CurrencyPayload currency{};
    // Independent of status: a failed checkout may come without a reason, so display code needs a
    // fallback.
    std::optional<QString> failureReason;
    GatewayPayload gateway{};
    // Gross, net and VAT are carried as three separate integers; nothing in this struct derives
    // one from the others, so changing one leaves the other two as they were.
    qint64 grossMinor = 0;
    QString id;
    std::optional<IntervalPayload> interval;
    KindPayload kind{};
    std::optional<QString> leaseId;
    // A plain list, so having no lines is an empty list rather than an absent value. The order of
    // the lines counts in operator==.
    QList<CheckoutSummaryLine> lines;
    std::optional<QString> locationCode;
    MethodPayload method{};
    qint64 netMinor = 0;
    std::optional<QDateTime> paidAt;
    std::optional<PlanCodePayload> planCode;
    std::optional<qint64> quantity;
    // Starts as awaitingPayment, the first enumerator, so a default-constructed checkout reads as
    // unpaid.
    StatusPayload status{};
    std::optional<QString> teamId;
    std::optional<CheckoutTransferDetails> transfer;
    std::optional<CheckoutUssdDetails> ussd;
    qint64 vatMinor = 0;
    // An integer rate, not an amount; do not add it to the Minor members.
    qint64 vatRateBp = 0;

    static constexpr auto jsonFields() {
        using S = Checkout;
        // The nested card, transfer, ussd and line types bring their own jsonFields, so only the
        // outer key is given for them here.
        return fieldList(
            field("addonCode", &S::addonCode), field("card", &S::card), field("createdAt", &S::createdAt),
            field("currency", &S::currency), field("failureReason", &S::failureReason),
            field("gateway", &S::gateway), field("grossMinor", &S::grossMinor), field("id", &S::id),
            field("interval", &S::interval), field("kind", &S::kind), field("leaseId", &S::leaseId),
            field("lines", &S::lines), field("locationCode", &S::locationCode), field("method", &S::method),
            field("netMinor", &S::netMinor), field("paidAt", &S::paidAt), field("planCode", &S::planCode),
            field("quantity", &S::quantity), field("status", &S::status), field("teamId", &S::teamId),
            field("transfer", &S::transfer), field("ussd", &S::ussd), field("vatMinor", &S::vatMinor),
            field("vatRateBp", &S::vatRateBp));
    }
    // Covers the nested structs and the lines too, so a change in any of them makes two checkouts
    // with the same id unequal.
    bool operator==(const Checkout&) const = default;
};

using DataCheckout = Data<Checkout>;

} // namespace corvane::Components::Schemas
