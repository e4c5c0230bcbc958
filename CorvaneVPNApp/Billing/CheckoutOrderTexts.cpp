/*
 * Words a checkout order for display: title, quantity, detail and price. of() copies the
 * catalogue, locations and subscription out of the billing model, and the lookups work on those
 * copies, while title() and quantityText() need only the order. The order's kind picks the
 * wording, and a missing quantity counts as one. When a lookup finds nothing, detail() falls back
 * to a general sentence and priceLine() returns none, so no price is made up.
 */
#include "Billing/CheckoutOrderTexts.h"

#include "Billing/BillingModel.h"
#include "Locale/TextCase.h"

namespace corvane {

namespace {

using Kind = CheckoutOrder::Kind;

// Residential data is sold in packs of this many gigabytes.
constexpr qint64 kGigabytesPerPack = 25;

qint64 count(const CheckoutOrder& order) {
    return order.quantity.value_or(1);
}

QString plural(qint64 n) {
    // Only exactly one is singular; zero takes the "s" too.
    return n == 1 ? QString() : QStringLiteral("s");
}

QString planName(const CheckoutOrder& order) {
    return order.planCode ? locale::capitalizedWords(*order.planCode) : QStringLiteral("Plan");
}

QString intervalLabel(const CheckoutOrder& order) {
    // The separator is part of the label, so callers can append the result without a check: an
    // order without an interval adds nothing.
    if (!order.interval)
        return {};
    return QStringLiteral(" \u00b7 ") +
           (*order.interval == BillingInterval::year ? QStringLiteral("Yearly") : QStringLiteral("Monthly"));
}

QString suffix(BillingInterval interval) {
    return interval == BillingInterval::year ? QStringLiteral("/yr") : QStringLiteral("/mo");
}

Money times(const Money& money, qint64 n) {
    // Whole minor units are multiplied, so nothing is rounded: 499 times 3 is 1497 in the same
    // currency.
    return {money.minor * n, money.currency};
}

} // namespace

CheckoutOrderTexts::CheckoutOrderTexts(QList<Plan> plans, QList<Addon> addons, QList<Location> locations,
                                       std::optional<Subscription> subscription)
    : m_plans(std::move(plans)), m_addons(std::move(addons)), m_locations(std::move(locations)),
      m_subscription(std::move(subscription)) {}

CheckoutOrderTexts CheckoutOrderTexts::of(const BillingModel& billing) {
    // These are copies from the moment of the call. Later changes in the model don't reach this
    // object, so fresh texts need a new one.
    return {billing.plans(), billing.addons(), billing.host().locations(), billing.host().subscription()};
}

QString CheckoutOrderTexts::title(const CheckoutOrder& order) {
    switch (order.kind) {
    case Kind::subscribe:
        return planName(order) + intervalLabel(order);
    case Kind::trial:
        return QStringLiteral("Free trial");
    case Kind::renewal:
        return QStringLiteral("Renew your plan");
    case Kind::changePlan:
        return QStringLiteral("Switch to ") + planName(order) + intervalLabel(order);
    case Kind::addon:
        // An add-on order without a code is titled as a dedicated IP, which agrees with
        // priceLine(), where a missing code is priced as the extra IP.
        return order.addon == AddonCode::extraDevices ? QStringLiteral("More devices")
                                                      : QStringLiteral("Extra dedicated IP");
    case Kind::dedicatedIP:
        return QStringLiteral("Extra dedicated IP");
    case Kind::seats:
        return QString::number(count(order)) + QStringLiteral(" more seat") + plural(count(order));
    case Kind::residentialIP:
        return QStringLiteral("Residential IP");
    case Kind::residentialData:
        // The quantity counts packs, not gigabytes: 2 packs read as 50 GB. quantityText() does the
        // same sum.
        return QString::number(kGigabytesPerPack * count(order)) +
               QStringLiteral(" GB more residential data");
    }
    // A kind without a case above gets an empty title.
    return {};
}

QString CheckoutOrderTexts::quantityText(const CheckoutOrder& order) {
    const qint64 n = count(order);
    const QString number = QString::number(n);
    switch (order.kind) {
    case Kind::residentialData:
        return QString::number(kGigabytesPerPack * n) + QStringLiteral(" GB");
    case Kind::residentialIP:
        return number + QStringLiteral(" IP") + plural(n);
    case Kind::seats:
        return number + QStringLiteral(" seat") + plural(n);
    case Kind::addon:
        if (order.addon == AddonCode::extraDevices)
            return number + QStringLiteral(" pack") + plural(n) + QStringLiteral(" of devices");
        return number;
    default:
        return number;
    }
}

// The pointer leads into this object's own list, so it must not be kept longer than the object.
// Null means that the order has no code or that no plan matches it.
const Plan* CheckoutOrderTexts::plan(const std::optional<QString>& code) const {
    if (!code)
        return nullptr;
    for (const Plan& plan : m_plans)
        if (plan.code == *code)
            return &plan;
    return nullptr;
}

std::optional<QString> CheckoutOrderTexts::locationName(const QString& code) const {
    for (const Location& location : m_locations)
        if (location.code == code)
            return location.displayName();
    return std::nullopt;
}

QString CheckoutOrderTexts::detail(const CheckoutOrder& order) const {
    switch (order.kind) {
    case Kind::subscribe:
    case Kind::changePlan:
        // A code that isn't in the catalogue, for instance because the plans haven't loaded, gets
        // the general sentence below.
        if (const Plan* found = plan(order.planCode))
            return found->tagline;
        return QStringLiteral("Your plan starts as soon as the payment lands.");
    case Kind::trial:
        return QStringLiteral("Try every feature free. A verified phone number is needed.");
    case Kind::renewal:
        return QStringLiteral("Pays for your next period now, so your plan doesn't lapse.");
    case Kind::addon:
    case Kind::dedicatedIP:
        // The place is named only when the order has a location and its code is known. An unknown
        // code falls through to the sentence without a place, so the raw code is never shown.
        if (order.locationCode)
            if (const auto name = locationName(*order.locationCode))
                return QStringLiteral("A fixed address in ") + *name +
                       QStringLiteral(" that's only yours, added to your plan's renewals.");
        return QStringLiteral("Added to your plan and renewed with it.");
    case Kind::seats:
        return QStringLiteral("Seats let more people join your teams. They renew with your Teams plan.");
    case Kind::residentialIP: {
        QString text = QStringLiteral("An address from a home internet provider");
        // The place is an optional middle part: the sentence reads whole with or without it.
        if (order.locationCode)
            if (const auto name = locationName(*order.locationCode))
                text += QStringLiteral(" in ") + *name;
        return text + QStringLiteral(", for sites that block VPNs.");
    }
    case Kind::residentialData:
        return QStringLiteral("Added to this month's data for your residential IP. Charged once.");
    }
    return {};
}

std::optional<QString> CheckoutOrderTexts::priceLine(const CheckoutOrder& order) const {
    // One side of the choice is a temporary, so the result is a copy. Binding it to a const
    // reference keeps it alive to the end of the function.
    const std::optional<BillingDetails>& billing =
        m_subscription ? m_subscription->billing : std::optional<BillingDetails>();
    // The order's own interval comes first, then that of the current billing, then monthly. An
    // add-on ordered without an interval under a yearly plan is thus looked up by the year.
    const BillingInterval interval =
        order.interval.value_or(billing ? billing->interval : BillingInterval::month);

    // Only the four add-on kinds leave the switch by a break, each with its code set here; they
    // share the lookup below. The other kinds return inside it.
    AddonCode addonCode = AddonCode::extraIP;
    switch (order.kind) {
    case Kind::subscribe: {
        const Plan* found = plan(order.planCode);
        if (!found)
            return std::nullopt;
        const std::optional<PlanPrice> price = found->price(interval, order.currency);
        if (!price)
            return std::nullopt;
        // The per-member price counts only when the order also gives a member count: 800 for each
        // of 5 members makes 4000 minor units. Otherwise the plan's amount is used as it stands.
        const Money amount = price->perMember && order.memberCount
                                 ? times(*price->perMember, *order.memberCount)
                                 : price->amount;
        return amount.formatted() + suffix(interval);
    }
    case Kind::trial:
        return QStringLiteral("Free");
    case Kind::renewal:
        // A renewal repeats what the subscription is billed now, with its own amount and period;
        // the order's interval and currency play no part. Without billing there is nothing to
        // repeat.
        if (!billing)
            return std::nullopt;
        return billing->amount.formatted() + suffix(billing->interval);
    case Kind::changePlan:
    case Kind::seats:
        // No line for these two, because nothing held here gives their price.
        return std::nullopt;
    case Kind::addon:
        addonCode = order.addon.value_or(AddonCode::extraIP);
        break;
    case Kind::dedicatedIP:
        addonCode = AddonCode::extraIP;
        break;
    case Kind::residentialIP:
        addonCode = AddonCode::residentialIP;
        break;
    case Kind::residentialData:
        addonCode = AddonCode::residentialData;
        break;
    }

    const auto addon = std::find_if(m_addons.cbegin(), m_addons.cend(),
                                    [addonCode](const Addon& a) { return a.code == addonCode; });
    // Not finding the add-on, or finding no price for it below, gives no line at all rather than a
    // zero price.
    if (addon == m_addons.cend())
        return std::nullopt;
    const std::optional<AddonPrice> price = addon->price(interval, order.currency);
    if (!price)
        return std::nullopt;
    // The price is for one unit, so it is multiplied by the quantity: 3 units at 500 make 1500.
    // Residential data is charged once and therefore carries no period.
    const QString text = times(price->amount, count(order)).formatted();
    // A price found for another period than asked names its own period, never the one asked for.
    return order.kind == Kind::residentialData ? text : text + suffix(price->interval);
}

} // namespace corvane
