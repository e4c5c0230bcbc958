/*
 * Converts a subscription record into the app's Subscription. Plan, status and period end sit at
 * the top level, while amounts, renewal, trial and refund data go into a nested BillingDetails
 * that billingDetails builds from the same record. Add-ons are converted one by one, and those
 * with an unknown code are dropped.
 */
#include "Facade/Conversion/SubscriptionConversion.h"

#include "Facade/Conversion/ConversionRules.h"

namespace corvane::convert {

namespace Schemas = Components::Schemas;

std::optional<SubscriptionAddon> toDomain(const Schemas::SubscriptionAddon& addon) {
    // Matched through the raw text, as the record and the app have separate enums for the code.
    const std::optional<AddonCode> code = fromRawValue<AddonCode>(rawValue(addon.code));
    if (!code)
        return std::nullopt;
    SubscriptionAddon out;
    out.code = *code;
    out.quantity = addon.quantity;
    // An absent source and an unknown one both end up as dashboard.
    out.source = addon.source ? enumFromSchema(*addon.source, SubscriptionAddon::Source::dashboard)
                              : SubscriptionAddon::Source::dashboard;
    out.expiresAt = addon.expiresAt;
    out.endsAtPeriodEnd = addon.cancelAtPeriodEnd.value_or(false);
    out.awaitingLocation = addon.awaitingLocation.value_or(false);
    out.slot = addon.slot;
    return out;
}

BillingDetails billingDetails(const Schemas::Subscription& subscription) {
    // The record has one currency, which applies to the regular amount and to the refundable one.
    const QString currency = rawValue(subscription.currency);
    BillingDetails out;
    out.amount = Money{subscription.amountMinor, currency};
    out.interval = billingInterval(rawValue(subscription.interval));
    out.renewMethod = subscription.renewMethod;
    out.paymentMethodID = subscription.paymentMethodId;
    out.currentPeriodStart = subscription.currentPeriodStart;
    // Set only while a change is planned. It carries the future plan and interval, and the current
    // ones stay in their own fields.
    if (const auto& change = subscription.scheduledChange)
        out.scheduledChange = ScheduledPlanChange{
            rawValue(change->planCode), billingInterval(rawValue(change->interval)), change->effectiveAt};
    out.memberCount = subscription.memberCount;
    out.graceEndsAt = subscription.graceEndsAt;
    out.trialEndsAt = subscription.trialEndsAt;
    // Absent means that the service named no refundable amount, which differs from a Money of
    // zero.
    if (subscription.refundableAmountMinor)
        out.refundable = Money{*subscription.refundableAmountMinor, currency};
    out.refundableUntil = subscription.refundableUntil;
    return out;
}

Subscription toDomain(const Schemas::Subscription& subscription) {
    Subscription out;
    out.planCode = rawValue(subscription.planCode);
    // A status the app doesn't know counts as expired, not as active.
    out.status = enumFromText(subscription.status, Subscription::Status::expired);
    out.deviceLimit = subscription.deviceLimit;
    out.currentPeriodEnd = subscription.currentPeriodEnd;
    // Only this exact text gives true. The method's text itself is kept in billing.renewMethod.
    out.isAppStore = subscription.renewMethod == QLatin1String("app_store");
    out.endsAtPeriodEnd = subscription.cancelAtPeriodEnd;
    // An unknown add-on drops out on its own, without failing the subscription or the add-ons
    // after it.
    for (const Schemas::SubscriptionAddon& addon : subscription.addons)
        if (std::optional<SubscriptionAddon> known = toDomain(addon))
            out.addons.append(*known);
    out.billing = billingDetails(subscription);
    return out;
}

} // namespace corvane::convert
