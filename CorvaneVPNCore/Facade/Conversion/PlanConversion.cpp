#include "Facade/Conversion/PlanConversion.h"

#include "Facade/Conversion/ConversionRules.h"

namespace corvane::convert {

namespace Schemas = Components::Schemas;

std::optional<Addon> toDomain(const Schemas::AddonPrice& price) {
    const std::optional<AddonCode> code = fromRawValue<AddonCode>(rawValue(price.code));
    if (!code)
        return std::nullopt;
    Addon out;
    out.code = *code;
    out.name = price.name;
    out.summary = price.description;
    for (const auto plan : price.availableOn)
        out.availableOn.append(rawValue(plan));
    for (const Schemas::AppStoreProduct& product :
         price.appStoreProducts.value_or(QList<Schemas::AppStoreProduct>()))
        out.appStoreProducts.append(
            AppStoreProduct{product.productId, rawValue(billingInterval(rawValue(product.interval))),
                            product.renews, product.consumable.value_or(false), product.slot});
    out.prices.append(AddonPrice{*code, billingInterval(rawValue(price.interval)),
                                 Money{price.amountMinor, rawValue(price.currency)}, price.units});
    return out;
}

} // namespace corvane::convert
