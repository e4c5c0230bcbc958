#pragma once

// How a paid subscription is billed, a plan change scheduled for later, and the service's priced
// answer to "what would switching cost".

#include "Billing/Money.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

struct ScheduledPlanChange {
    QString planCode; // "standard", "plus" or "teams"
    BillingInterval interval = BillingInterval::month;
    QDateTime effectiveAt;

    bool operator==(const ScheduledPlanChange&) const = default;
};

struct BillingDetails {
    Money amount; // one billing period
    BillingInterval interval = BillingInterval::month;
    // "card" (charged to paymentMethodID), "transfer" and "ussd" (paid when reminded),
    // "app_store" and "google_play" (billed by a mobile store).
    QString renewMethod;
    std::optional<QString> paymentMethodID;
    QDateTime currentPeriodStart;
    std::optional<ScheduledPlanChange> scheduledChange;
    std::optional<qint64> memberCount; // team plans
    std::optional<QDateTime> graceEndsAt;
    std::optional<QDateTime> trialEndsAt;
    std::optional<Money> refundable; // refunded when cancelled now, while refundableUntil lasts
    std::optional<QDateTime> refundableUntil;

    // Billed by the App Store or Google Play rather than by the service (exact method names).
    bool isStoreBilled() const;

    bool operator==(const BillingDetails&) const = default;
};

struct PlanChangePreview {
    QString planCode;
    BillingInterval interval = BillingInterval::month;
    Money amount;    // one period of the new plan
    Money proration; // what the change costs now
    bool immediate = false;
    QDateTime effectiveAt;

    bool operator==(const PlanChangePreview&) const = default;
};

inline size_t qHash(const ScheduledPlanChange& c, size_t seed = 0) {
    return hashFields(seed, c.planCode, c.interval, c.effectiveAt);
}
inline size_t qHash(const BillingDetails& d, size_t seed = 0) {
    return hashFields(seed, d.amount, d.interval, d.renewMethod, d.paymentMethodID, d.currentPeriodStart,
                      d.scheduledChange, d.memberCount, d.graceEndsAt, d.trialEndsAt, d.refundable,
                      d.refundableUntil);
}
inline size_t qHash(const PlanChangePreview& p, size_t seed = 0) {
    return hashFields(seed, p.planCode, p.interval, p.amount, p.proration, p.immediate, p.effectiveAt);
}

} // namespace corvane
