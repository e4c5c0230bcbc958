/*
 * Answers questions about a subscription from its status and by scanning its add-ons in order.
 */
#include "Models/Account/Subscription.h"

namespace corvane {

bool Subscription::isActive() const {
    return status == Status::trialing || status == Status::active || status == Status::pastDue;
}

bool Subscription::hasAddonAwaitingLocation(AddonCode code) const {
    for (const SubscriptionAddon& a : addons)
        if (a.code == code && a.awaitingLocation)
            return true;
    return false;
}

// Gives a copy, so the result does not depend on the list afterwards.
std::optional<SubscriptionAddon> Subscription::appStoreAddon(AddonCode code) const {
    for (const SubscriptionAddon& a : addons)
        if (a.code == code && a.source == SubscriptionAddon::Source::appStore)
            return a;
    return std::nullopt;
}

// Add-ons without a slot are skipped and equal slots merge, so the set can be smaller than the
// number of matching add-ons.
QSet<qint64> Subscription::appStoreSlots(AddonCode code) const {
    QSet<qint64> slots;
    for (const SubscriptionAddon& a : addons)
        if (a.code == code && a.source == SubscriptionAddon::Source::appStore && a.slot)
            slots.insert(*a.slot);
    return slots;
}

} // namespace corvane
