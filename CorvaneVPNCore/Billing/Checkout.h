#pragma once

// A purchase on the service's web-payment path: what the user orders, and the service's record
// of the payment the order started.

#include "Billing/AddonCode.h"
#include "Billing/Money.h"
#include "Support/ValueHash.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

struct CheckoutOrder {
    enum class Kind {
        subscribe,       // a paid plan, from when the payment arrives
        trial,           // a plan's free trial (needs a verified phone number)
        renewal,         // the current plan's next period, paid early
        changePlan,      // another plan or interval
        addon,           // an add-on that renews with the plan
        dedicatedIP,     // an address of the user's own in locationCode
        seats,           // more seats for the account's teams
        residentialIP,   // a home-provider address in locationCode
        residentialData, // more residential data for this month, charged once
    };

    Kind kind = Kind::subscribe;
    QString currency;
    std::optional<QString> planCode;
    std::optional<BillingInterval> interval;
    std::optional<AddonCode> addon;
    std::optional<qint64> quantity; // read as 1 when absent
    std::optional<qint64> memberCount;
    std::optional<QString> locationCode;
    std::optional<QString> teamID;
    std::optional<QString> leaseID;

    bool operator==(const CheckoutOrder&) const = default;
};

// Identified by `id`.
struct Checkout {
    enum class Status { awaitingPayment, processing, paid, failed, expired };

    struct Line {
        QString label;
        Money amount;

        bool operator==(const Line&) const = default;
    };

    QString id;
    CheckoutOrder::Kind kind = CheckoutOrder::Kind::subscribe;
    Status status = Status::awaitingPayment;
    QString method; // "card", "transfer", "ussd", "app_store" or "google_play"
    QList<Line> lines;
    Money gross; // VAT included
    Money vat;
    std::optional<QString> failureReason; // a sentence for the user
    bool chargesSavedCard = false;

    // Paid, failed or expired: polling stops.
    bool isFinished() const;

    bool operator==(const Checkout&) const = default;
};

template <>
inline constexpr auto enumCases<CheckoutOrder::Kind> = std::to_array<EnumCase<CheckoutOrder::Kind>>({
    {CheckoutOrder::Kind::subscribe, "subscribe"},
    {CheckoutOrder::Kind::trial, "trial"},
    {CheckoutOrder::Kind::renewal, "renewal"},
    {CheckoutOrder::Kind::changePlan, "change_plan"},
    {CheckoutOrder::Kind::addon, "addon"},
    {CheckoutOrder::Kind::dedicatedIP, "dedicated_ip"},
    {CheckoutOrder::Kind::seats, "seats"},
    {CheckoutOrder::Kind::residentialIP, "residential_ip"},
    {CheckoutOrder::Kind::residentialData, "residential_gb"},
});
template <> inline constexpr std::string_view enumName<CheckoutOrder::Kind> = "CheckoutOrder.Kind";

template <>
inline constexpr auto enumCases<Checkout::Status> = std::to_array<EnumCase<Checkout::Status>>({
    {Checkout::Status::awaitingPayment, "awaiting_payment"},
    {Checkout::Status::processing, "processing"},
    {Checkout::Status::paid, "paid"},
    {Checkout::Status::failed, "failed"},
    {Checkout::Status::expired, "expired"},
});
template <> inline constexpr std::string_view enumName<Checkout::Status> = "Checkout.Status";

inline size_t qHash(const CheckoutOrder& o, size_t seed = 0) {
    return hashFields(seed, o.kind, o.currency, o.planCode, o.interval, o.addon, o.quantity, o.memberCount,
                      o.locationCode, o.teamID, o.leaseID);
}
inline size_t qHash(const Checkout::Line& l, size_t seed = 0) {
    return hashFields(seed, l.label, l.amount);
}
inline size_t qHash(const Checkout& c, size_t seed = 0) {
    return hashFields(seed, c.id, c.kind, c.status, c.method, c.lines, c.gross, c.vat, c.failureReason,
                      c.chargesSavedCard);
}

} // namespace corvane
