/*
 * Supplies plan test data in two shapes: catalogue JSON for a scripted service to send, and a
 * Subscription to set straight on a model. The catalogue builds its prices and plans with two
 * local helpers, so that each entry has the same keys and the plans differ only in what is passed
 * in.
 */
#pragma once

#include "Billing/BillingDetails.h"
#include "Models/Account/Subscription.h"
#include "Models/Plans/Plan.h"

#include <QJsonArray>
#include <QJsonObject>

namespace corvane::test {

// The catalogue as the service sends it: Standard, Plus and Teams, in US dollars and naira.
inline QJsonArray plansJSON() {
    // Amounts are in minor units, so 499 in USD is 4.99 dollars. The id joins the three codes:
    // standard, month and USD give "standard-month-USD".
    const auto price = [](const char* plan, const char* interval, const char* currency, qint64 minor,
                          std::optional<qint64> perMember = std::nullopt) {
        QJsonObject object{{"id", QStringLiteral("%1-%2-%3").arg(plan, interval, currency)},
                           {"planCode", plan},
                           {"interval", interval},
                           {"currency", currency},
                           {"amountMinor", minor}};
        // Without a member price the key is left out, not sent as null; here only the Teams prices
        // carry it.
        if (perMember)
            object.insert("perMemberMinor", *perMember);
        return object;
    };
    const auto plan = [](const char* code, const char* name, const char* tagline, qint64 trialDays,
                         QJsonArray prices, QJsonArray features) {
        return QJsonObject{{"code", code},       {"name", name},
                           {"tagline", tagline}, {"features", features},
                           {"deviceLimit", 5},   {"trialDays", trialDays},
                           {"autoRenews", true}, {"includesDedicatedIp", false},
                           {"prices", prices}};
    };
    // A yearly amount covers the whole year: 4788 is twelve times 399. Only Standard has a naira
    // price, and only by the month.
    return {
        plan("standard", "Standard", "Private browsing on five devices.", 7,
             {price("standard", "month", "USD", 499), price("standard", "year", "USD", 4788),
              price("standard", "month", "NGN", 350000)},
             {"Every location", "Kill switch", "Five devices"}),
        plan("plus", "Plus", "Adds the ad filter and a dedicated IP option.", 7,
             {price("plus", "month", "USD", 999), price("plus", "year", "USD", 9588)},
             {"Everything in Standard", "Ad and tracker filter", "Ten devices"}),
        plan("teams", "Teams", "Shared billing and seats for your team.", 14,
             {price("teams", "month", "USD", 2000, 1000), price("teams", "year", "USD", 19200, 9600)},
             {"Seats for everyone", "Team dedicated IPs"}),
    };
}

// The amount is 999 in USD whatever plan or interval is passed, so a test should not read a price
// from it. Passing another renewMethod, such as "app_store", gives a subscription that is not
// renewed by card.
inline Subscription webSubscription(const QString& planCode, BillingInterval interval,
                                    Subscription::Status status = Subscription::Status::active,
                                    const QString& renewMethod = QStringLiteral("card")) {
    Subscription subscription;
    subscription.planCode = planCode;
    subscription.status = status;
    BillingDetails billing;
    billing.amount = {999, QStringLiteral("USD")};
    billing.interval = interval;
    billing.renewMethod = renewMethod;
    subscription.billing = billing;
    return subscription;
}

} // namespace corvane::test
