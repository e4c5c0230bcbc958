#pragma once

// A plan's price as the catalogue sells it, for the checkout and for plan changes alike.

#include "AccountState.h"

#include <optional>

namespace corvane::development {

inline std::optional<Schemas::Price> priceOf(const AccountState& account, const QString& planCode,
                                             const QString& currency, const QString& interval) {
    for (const Schemas::Plan& plan : account.plans)
        for (const Schemas::Price& price : plan.prices)
            if (rawValue(price.planCode) == planCode && rawValue(price.currency) == currency &&
                rawValue(price.interval) == interval)
                return price;
    return std::nullopt;
}

} // namespace corvane::development
