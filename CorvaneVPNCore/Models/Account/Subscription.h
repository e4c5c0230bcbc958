#pragma once

#include "Billing/AddonCode.h"
#include "Billing/BillingDetails.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace corvane {

// One add-on riding on the subscription.
struct SubscriptionAddon {
    enum class Source { dashboard, appStore, googlePlay }; // where it was bought and is managed

    AddonCode code = AddonCode::extraIP;
    qint64 quantity = 0;
    Source source = Source::dashboard;
    std::optional<QDateTime> expiresAt;
    bool endsAtPeriodEnd = false;
    bool awaitingLocation = false; // an IP bought whose location is not chosen yet
    std::optional<qint64> slot;    // of the App Store product it was bought through

    bool operator==(const SubscriptionAddon&) const = default;
};

// The account's paid subscription.
struct Subscription {
    enum class Status { trialing, active, pastDue, expired, canceled, suspended };

    QString planCode; // "standard", "plus" or "teams"
    Status status = Status::expired;
    qint64 deviceLimit = 0;
    QDateTime currentPeriodEnd; // renewal, or the end when endsAtPeriodEnd
    bool isAppStore = false;
    bool endsAtPeriodEnd = false;
    QList<SubscriptionAddon> addons; // in the service's order
    std::optional<BillingDetails> billing;

    // Trialing, active or past due.
    bool isActive() const;
    bool hasAddonAwaitingLocation(AddonCode code) const;
    // The first add-on of the code bought in the App Store.
    std::optional<SubscriptionAddon> appStoreAddon(AddonCode code) const;
    // The slots of the App Store add-ons of the code that have one.
    QSet<qint64> appStoreSlots(AddonCode code) const;

    bool operator==(const Subscription&) const = default;
};

template <>
inline constexpr auto
    enumCases<SubscriptionAddon::Source> = std::to_array<EnumCase<SubscriptionAddon::Source>>({
        {SubscriptionAddon::Source::dashboard, "dashboard"},
        {SubscriptionAddon::Source::appStore, "app_store"},
        {SubscriptionAddon::Source::googlePlay, "google_play"},
    });
template <>
inline constexpr std::string_view enumName<SubscriptionAddon::Source> = "SubscriptionAddon.Source";

template <>
inline constexpr auto enumCases<Subscription::Status> = std::to_array<EnumCase<Subscription::Status>>({
    {Subscription::Status::trialing, "trialing"},
    {Subscription::Status::active, "active"},
    {Subscription::Status::pastDue, "past_due"},
    {Subscription::Status::expired, "expired"},
    {Subscription::Status::canceled, "canceled"},
    {Subscription::Status::suspended, "suspended"},
});
template <> inline constexpr std::string_view enumName<Subscription::Status> = "Subscription.Status";

inline size_t qHash(const SubscriptionAddon& a, size_t seed = 0) {
    return hashFields(seed, a.code, a.quantity, a.source, a.expiresAt, a.endsAtPeriodEnd, a.awaitingLocation,
                      a.slot);
}
inline size_t qHash(const Subscription& s, size_t seed = 0) {
    return hashFields(seed, s.planCode, s.status, s.deviceLimit, s.currentPeriodEnd, s.isAppStore,
                      s.endsAtPeriodEnd, s.addons, s.billing);
}

} // namespace corvane
