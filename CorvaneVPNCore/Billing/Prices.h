#pragma once

// The catalogue's prices: one price of a plan or of an add-on for one billing interval.

#include "Billing/AddonCode.h"
#include "Billing/Money.h"
#include "Support/ValueHash.h"

#include <QString>

#include <optional>

namespace corvane {

// Identified by `id`.
struct PlanPrice {
    QString id;
    QString planCode; // "standard", "plus" or "teams"
    BillingInterval interval = BillingInterval::month;
    Money amount;
    std::optional<Money> perMember; // only for prices charged per team member

    bool operator==(const PlanPrice&) const = default;
};

struct AddonPrice {
    AddonCode code = AddonCode::extraIP;
    BillingInterval interval = BillingInterval::month;
    Money amount;
    std::optional<qint64> units; // how many units the price covers, when the service says

    bool operator==(const AddonPrice&) const = default;
};

inline size_t qHash(const PlanPrice& p, size_t seed = 0) {
    return hashFields(seed, p.id, p.planCode, p.interval, p.amount, p.perMember);
}
inline size_t qHash(const AddonPrice& p, size_t seed = 0) {
    return hashFields(seed, p.code, p.interval, p.amount, p.units);
}

} // namespace corvane
