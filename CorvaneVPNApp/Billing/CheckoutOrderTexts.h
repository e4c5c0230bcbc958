#pragma once

#include "Billing/Checkout.h"
#include "Models/Account/Subscription.h"
#include "Models/Location.h"
#include "Models/Plans/Plan.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

class BillingModel;

// The words of one checkout order, the same on every step of the checkout: a title, a sentence
// that says what it buys, its price and its quantity. Read from the order, the catalogue, the
// locations and the subscription as they are when the texts are made.
class CheckoutOrderTexts {
public:
    CheckoutOrderTexts(QList<Plan> plans, QList<Addon> addons, QList<Location> locations,
                       std::optional<Subscription> subscription);
    // With the billing model's catalogue and its host's locations and subscription.
    static CheckoutOrderTexts of(const BillingModel& billing);

    static QString title(const CheckoutOrder& order);
    static QString quantityText(const CheckoutOrder& order);
    QString detail(const CheckoutOrder& order) const;
    // None when there is no price to show.
    std::optional<QString> priceLine(const CheckoutOrder& order) const;
    // "City, Country" of the first location with that code.
    std::optional<QString> locationName(const QString& code) const;

private:
    const Plan* plan(const std::optional<QString>& code) const;

    QList<Plan> m_plans;
    QList<Addon> m_addons;
    QList<Location> m_locations;
    std::optional<Subscription> m_subscription;
};

} // namespace corvane
