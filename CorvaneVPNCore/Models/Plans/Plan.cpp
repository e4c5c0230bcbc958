/*
 * Finds catalogue prices by interval and currency, and folds add-on rows that share a code into
 * one add-on. Lookups return the first match, so the row order kept by the merge decides which
 * price wins.
 */
#include "Models/Plans/Plan.h"

#include <algorithm>

namespace corvane {

std::optional<PlanPrice> Plan::price(BillingInterval interval, QStringView currency) const {
    for (const PlanPrice& p : prices)
        if (p.amount.currency == currency && p.interval == interval)
            return p;
    return std::nullopt;
}

std::optional<AddonPrice> Addon::price(BillingInterval interval, QStringView currency) const {
    for (const AddonPrice& p : prices)
        if (p.amount.currency == currency && p.interval == interval)
            return p;
    // A request for a monthly price can get a yearly one here, so callers must read the result's
    // interval.
    for (const AddonPrice& p : prices)
        if (p.amount.currency == currency)
            return p;
    return std::nullopt;
}

QList<Addon> Addon::mergedByCode(const QList<Addon>& rows) {
    QList<Addon> out;
    for (const Addon& row : rows) {
        const auto same =
            std::find_if(out.begin(), out.end(), [&](const Addon& a) { return a.code == row.code; });
        if (same == out.end())
            out.append(row);
        else
            same->prices.append(row.prices);
    }
    return out;
}

} // namespace corvane
