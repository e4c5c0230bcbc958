#pragma once

#include "Billing/Invoice.h"
#include "Billing/SavedCard.h"
#include "Models/Account/Subscription.h"
#include "Models/Teams/TeamsBilling.h"

#include <QList>

namespace corvane::test {

// Saved cards in two currencies: a default USD card, then an NGN card, then a default NGN card.
QList<SavedCard> sampleCards();
// An active plan billed by card in the currency, with an optional scheduled change and refund.
Subscription sampleSubscription(const QString& renewMethod = QStringLiteral("card"),
                                const QString& currency = QStringLiteral("USD"));
TeamsBilling sampleTeamsBilling(qint64 seatsUsed, qint64 seatsAtRenewal, bool withSubscription = true);

} // namespace corvane::test
