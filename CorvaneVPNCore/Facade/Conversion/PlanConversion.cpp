/*
 * Converts the plan and add-on catalogues into the app's models. Amounts stay in minor units and
 * are paired with their currency, and intervals pass through billingInterval. Plans and add-ons
 * share one helper for their App Store products.
 */
#include "Facade/Conversion/PlanConversion.h"

#include "Facade/Conversion/ConversionRules.h"

namespace corvane::convert {

namespace Schemas = Components::Schemas;

namespace {

// An absent list gives an empty one. The interval goes to the app's own type and back to text, so
// the stored text is one that this type can produce.
QList<AppStoreProduct> appStoreProducts(const std::optional<QList<Schemas::AppStoreProduct>>& products) {
    QList<AppStoreProduct> out;
    for (const Schemas::AppStoreProduct& product : products.value_or(QList<Schemas::AppStoreProduct>()))
        out.append(AppStoreProduct{product.productId, rawValue(billingInterval(rawValue(product.interval))),
                                   product.renews, product.consumable.value_or(false), product.slot});
    return out;
}

} // namespace

std::optional<Addon> toDomain(const Schemas::AddonPrice& price) {
    // The two enums are matched through their raw text, before anything else is copied.
    const std::optional<AddonCode> code = fromRawValue<AddonCode>(rawValue(price.code));
    if (!code)
        return std::nullopt;
    Addon out;
    out.code = *code;
    out.name = price.name;
    out.summary = price.description;
    for (const auto plan : price.availableOn)
        out.availableOn.append(rawValue(plan));
    out.appStoreProducts = appStoreProducts(price.appStoreProducts);
    // A catalogue row has a single price, so the Addon made from it has exactly one entry here.
    out.prices.append(AddonPrice{*code, billingInterval(rawValue(price.interval)),
                                 Money{price.amountMinor, rawValue(price.currency)}, price.units});
    return out;
}

Plan toDomain(const Schemas::Plan& plan) {
    // Filled by position. The empty braces hold the place of the prices, which the loop below
    // appends.
    Plan out{rawValue(plan.code),
             plan.name,
             plan.tagline,
             plan.features,
             appStoreProducts(plan.appStoreProducts),
             plan.includesAdFilter,
             {},
             plan.deviceLimit,
             plan.trialDays};
    for (const Schemas::Price& price : plan.prices) {
        const QString currency = rawValue(price.currency);
        // Stays absent when the service gives no per-member amount, which keeps it distinct from a
        // price of zero.
        std::optional<Money> perMember;
        if (price.perMemberMinor)
            perMember = Money{*price.perMemberMinor, currency};
        out.prices.append(PlanPrice{price.id, rawValue(price.planCode),
                                    billingInterval(rawValue(price.interval)),
                                    Money{price.amountMinor, currency}, perMember});
    }
    return out;
}

} // namespace corvane::convert
