#pragma once

#include "Billing/Prices.h"
#include "Support/ValueHash.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// An App Store product that sells a plan or an add-on.
struct AppStoreProduct {
    QString productID;
    QString interval; // "month" or "year"
    bool renews = false;
    bool consumable = false;
    std::optional<qint64> slot; // the service's slot number, when it gives one

    bool operator==(const AppStoreProduct&) const = default;
};

// A plan of the service's catalogue. Identified by `code`.
struct Plan {
    QString code; // "standard", "plus" or "teams"
    QString name;
    QString tagline;
    QList<QString> features;
    QList<AppStoreProduct> appStoreProducts;
    std::optional<bool> includesAdFilter;
    QList<PlanPrice> prices; // in the service's order
    qint64 deviceLimit = 0;
    qint64 trialDays = 0;

    // The first price in exactly this currency and interval; no fallback to another.
    std::optional<PlanPrice> price(BillingInterval interval, QStringView currency) const;

    bool operator==(const Plan&) const = default;
};

// An add-on of the catalogue. Identified by the raw value of `code`.
struct Addon {
    AddonCode code = AddonCode::extraIP;
    QString name;
    QString summary;
    QList<QString> availableOn; // plan codes it can be bought with
    QList<AppStoreProduct> appStoreProducts;
    QList<AddonPrice> prices; // one per currency and interval, in the service's order

    QString id() const { return rawValue(code); }

    // The first price in this currency and interval, else the first in this currency whatever
    // its interval; nothing when no price is in the currency.
    std::optional<AddonPrice> price(BillingInterval interval, QStringView currency) const;

    // The service lists one row per add-on and price: rows of one code become one add-on, placed
    // and named by the first row, with the prices of all its rows in order.
    static QList<Addon> mergedByCode(const QList<Addon>& rows);

    bool operator==(const Addon&) const = default;
};

inline size_t qHash(const AppStoreProduct& p, size_t seed = 0) {
    return hashFields(seed, p.productID, p.interval, p.renews, p.consumable, p.slot);
}
inline size_t qHash(const Plan& p, size_t seed = 0) {
    return hashFields(seed, p.code, p.name, p.tagline, p.features, p.appStoreProducts, p.includesAdFilter,
                      p.prices, p.deviceLimit, p.trialDays);
}
inline size_t qHash(const Addon& a, size_t seed = 0) {
    return hashFields(seed, a.code, a.name, a.summary, a.availableOn, a.appStoreProducts, a.prices);
}

} // namespace corvane
