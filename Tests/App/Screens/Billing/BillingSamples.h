/*
 * Builds fixed billing values in memory, so a test can name the ids, dates and amounts it expects.
 * The Teams sample starts from the subscription sample and then overwrites its plan code, price
 * and interval, so a change to the period end or status there shows up in both. The builders share
 * no state; a call depends on its arguments alone.
 */
#pragma once

#include "Billing/Invoice.h"
#include "Billing/SavedCard.h"
#include "Models/Account/Subscription.h"
#include "Models/Teams/TeamsBilling.h"

#include <QList>

#include <algorithm>

namespace corvane::test {

// Saved cards in two currencies: a default USD card, then an NGN card, then a default NGN card.
inline QList<SavedCard> sampleCards();
// An active plan billed by card in the currency, with an optional scheduled change and refund.
inline Subscription sampleSubscription(const QString& renewMethod = QStringLiteral("card"),
                                       const QString& currency = QStringLiteral("USD"));
inline TeamsBilling sampleTeamsBilling(qint64 seatsUsed, qint64 seatsAtRenewal, bool withSubscription = true);

// The order matters to callers that pick by index: ngnCards takes the default NGN card from index
// 2 and the other from index 1.
inline QList<SavedCard> sampleCards() {
    return {
        {QStringLiteral("pm_usd"), QStringLiteral("visa"), QStringLiteral("4242"), 3, 2028,
         QStringLiteral("USD"), true},
        {QStringLiteral("pm_ngn1"), QStringLiteral("verve"), QStringLiteral("5061"), 11, 2027,
         QStringLiteral("NGN"), false},
        {QStringLiteral("pm_ngn2"), QStringLiteral("mastercard"), QStringLiteral("5100"), 7, 2029,
         QStringLiteral("NGN"), true},
    };
}

inline Subscription sampleSubscription(const QString& renewMethod, const QString& currency) {
    Subscription subscription;
    subscription.planCode = QStringLiteral("plus");
    subscription.status = Subscription::Status::active;
    subscription.deviceLimit = 10;
    subscription.currentPeriodEnd = QDateTime(QDate(2027, 3, 5), QTime(12, 0), Qt::UTC);
    BillingDetails billing;
    billing.amount = {currency == QStringLiteral("NGN") ? 1'500'000 : 9900, currency};
    billing.interval = BillingInterval::year;
    billing.renewMethod = renewMethod;
    // With another renewal method the payment method id stays as BillingDetails made it.
    if (renewMethod == QStringLiteral("card"))
        billing.paymentMethodID = QStringLiteral("pm_usd");
    subscription.billing = billing;
    return subscription;
}

inline TeamsBilling sampleTeamsBilling(qint64 seatsUsed, qint64 seatsAtRenewal, bool withSubscription) {
    TeamsBilling teams;
    teams.seatsUsed = seatsUsed;
    // Paid seats cover the larger number: 7 used with 5 at renewal gives 7, while 3 used with 5
    // gives 5.
    teams.paidSeats = std::max(seatsUsed, seatsAtRenewal);
    teams.seatsAtRenewal = seatsAtRenewal;
    if (withSubscription) {
        // This sample has already filled billing, which the writes through the arrow below rely
        // on.
        Subscription subscription = sampleSubscription();
        subscription.planCode = QStringLiteral("teams");
        subscription.billing->amount = {4800, QStringLiteral("USD")};
        subscription.billing->interval = BillingInterval::month;
        teams.subscription = subscription;
    }
    return teams;
}

} // namespace corvane::test
