// Changing the plan and previewing the change, the renewal method, taking back a change that
// waits for the period's end, and ending an add-on. A dearer plan starts at once and the rest of the period
// is charged pro rata to the default card; a cheaper one waits for the period's end.

#include "Handlers/HandlerTable.h"
#include "Handlers/PlanPrices.h"

#include <cmath>

namespace corvane::development {

namespace {

using namespace Operations;

// Returns a reference into the account, so whatever a handler writes through it lands in the
// stored subscription. It throws when there is none, which is why callers use the result without a
// check.
Schemas::Subscription& subscriptionOf(AccountState& account) {
    if (!account.subscription)
        throw notFound(QStringLiteral("The subscription"));
    return *account.subscription;
}

// Puts monthly and yearly prices on one scale. A year counts as 365 days and a month as 30,
// whatever the calendar says: 36500 a year and 3000 a month both come to 100 a day.
double pricePerDay(qint64 amountMinor, const QString& interval) {
    return double(amountMinor) / (interval == QLatin1String("year") ? 365.0 : 30.0);
}

// The outcome of planChange, read by both the preview and the real change so that the two quote
// the same figures. The proration stays 0 for a change that waits.
struct PlanChange {
    Schemas::Price price;
    bool immediate = false;
    qint64 prorationMinor = 0;
    QDateTime effectiveAt;
};

// Only computes: the subscription is read through a const reference, and changePlan does the
// writing.
PlanChange planChange(AccountState& account, const QString& planCode, const QString& interval) {
    const Schemas::Subscription& sub = subscriptionOf(account);
    // Both must match to be refused, so the same plan with the other interval is a valid change.
    if (planCode == rawValue(sub.planCode) && interval == rawValue(sub.interval))
        throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("That is the plan in use."));
    // Looked up in the subscription's own currency, because the old and new amounts are compared
    // and subtracted below.
    const auto price = priceOf(account, planCode, rawValue(sub.currency), interval);
    if (!price)
        throw Problem(400, QStringLiteral("validation_error"),
                      QStringLiteral("That plan is not sold in the subscription's currency."));
    PlanChange change{*price};
    const double oldPerDay = pricePerDay(sub.amountMinor, rawValue(sub.interval));
    // Daily rates decide, not totals. Going from 3000 a month (100 a day) to 30000 a year (about
    // 82 a day) waits for the period's end; so does an equal rate.
    change.immediate = pricePerDay(price->amountMinor, interval) > oldPerDay;
    change.effectiveAt = change.immediate ? account.now() : sub.currentPeriodEnd;
    if (change.immediate) {
        // What is left of the period is credited; a new interval starts a new period.
        const double daysLeft = std::max<qint64>(0, account.now().secsTo(sub.currentPeriodEnd)) / 86400.0;
        // With 15 days left, going from 3000 to 6000 a month charges 200 * 15 less 100 * 15, so
        // 1500. A new interval is charged its full price less the same credit.
        const double charge = interval == rawValue(sub.interval)
                                  ? pricePerDay(price->amountMinor, interval) * daysLeft
                                  : double(price->amountMinor);
        // A credit larger than the charge gives 0, not a refund: 200 days left at 100 a day
        // outweigh a new monthly price of 6000.
        change.prorationMinor = std::max<qint64>(0, std::llround(charge - oldPerDay * daysLeft));
    }
    return change;
}

Reply previewPlanChange(AccountState& account, const Call& call) {
    using Query = PreviewPlanChange::Input::Query;
    const auto plan = fromRawValue<Query::PlanPayload>(call.query.queryItemValue(QStringLiteral("plan")));
    const auto interval =
        fromRawValue<Query::IntervalPayload>(call.query.queryItemValue(QStringLiteral("interval")));
    if (!plan || !interval)
        throw Problem(400, QStringLiteral("validation_error"),
                      QStringLiteral("Name a plan and an interval."));
    // The same calculation that changePlan runs, with the result copied into the reply instead of
    // the subscription.
    const PlanChange change = planChange(account, rawValue(*plan), rawValue(*interval));
    Schemas::ChangePlanPreview preview;
    preview.amountMinor = change.price.amountMinor;
    preview.currency = sameCase<Schemas::ChangePlanPreview::CurrencyPayload>(change.price.currency);
    preview.effectiveAt = change.effectiveAt;
    preview.immediate = change.immediate;
    preview.interval = sameCase<Schemas::ChangePlanPreview::IntervalPayload>(*interval);
    preview.planCode = sameCase<Schemas::ChangePlanPreview::PlanCodePayload>(*plan);
    preview.prorationMinor = change.prorationMinor;
    return ok<PreviewPlanChange>({preview});
}

// Every check that can refuse the change comes before the first write, so a refused change leaves
// the subscription as it was.
Reply changePlan(AccountState& account, const Call& call) {
    const auto body = payload<ChangePlan>(call);
    const PlanChange change = planChange(account, rawValue(body.planCode), rawValue(body.interval));
    Schemas::Subscription& sub = subscriptionOf(account);
    // A waiting change is only noted: plan, price and period stay, and a change already waiting is
    // replaced.
    if (!change.immediate) {
        sub.scheduledChange =
            Schemas::ScheduledChange{{},
                                     change.effectiveAt,
                                     sameCase<Schemas::ScheduledChange::IntervalPayload>(body.interval),
                                     sameCase<Schemas::ScheduledChange::PlanCodePayload>(body.planCode)};
        return ok<ChangePlan>({sub});
    }
    const bool hasCard = std::any_of(account.cards.cbegin(), account.cards.cend(),
                                     [](const Schemas::SavedCard& card) { return card.isDefault; });
    // A card is needed only when there is something to pay; a proration of 0 goes through without
    // one.
    if (change.prorationMinor > 0 && !hasCard)
        throw Problem(402, QStringLiteral("payment_failed"),
                      QStringLiteral("Add a card to pay for the change."));
    sub.amountMinor = change.price.amountMinor;
    sub.planCode = sameCase<Schemas::Subscription::PlanCodePayload>(body.planCode);
    sub.priceId = change.price.id;
    // A change that was still waiting is dropped, since the new plan takes its place at once.
    sub.scheduledChange.reset();
    // Compared before the interval is overwritten below. With the same interval the period's dates
    // stay, which is why planChange charged only the days left.
    if (sub.interval != sameCase<Schemas::Subscription::IntervalPayload>(body.interval)) {
        sub.currentPeriodStart = account.now();
        // The new period follows the calendar, unlike the 30 and 365 days of the daily rate: a
        // month from 31 January ends on the last day of February.
        sub.currentPeriodEnd = rawValue(body.interval) == QLatin1String("year") ? account.now().addYears(1)
                                                                                : account.now().addMonths(1);
        sub.interval = sameCase<Schemas::Subscription::IntervalPayload>(body.interval);
    }
    return ok<ChangePlan>({sub});
}

Reply cancelScheduledChange(AccountState& account, const Call&) {
    Schemas::Subscription& sub = subscriptionOf(account);
    if (!sub.scheduledChange)
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("No change is waiting."));
    // Clearing the note is enough, because nothing else was altered when the change was scheduled.
    sub.scheduledChange.reset();
    return ok<CancelScheduledChange>({sub});
}

Reply setRenewalMethod(AccountState& account, const Call& call) {
    const auto body = payload<SetRenewalMethod>(call);
    Schemas::Subscription& sub = subscriptionOf(account);
    using Method = Schemas::RenewalMethodPayload::RenewMethodPayload;
    // The stores renew only what was bought through them.
    if (body.renewMethod == Method::appStore || body.renewMethod == Method::googlePlay)
        throw Problem(403, QStringLiteral("forbidden"),
                      QStringLiteral("That plan was not bought in a store."));
    // A card that is named must be one of the account's, even when the chosen method is not the
    // card.
    if (body.paymentMethodId &&
        std::none_of(account.cards.cbegin(), account.cards.cend(),
                     [&](const Schemas::SavedCard& card) { return card.id == *body.paymentMethodId; }))
        throw notFound(QStringLiteral("The card"));
    // Without a named card, having some saved card is enough; the payment method then stays empty.
    if (body.renewMethod == Method::card && !body.paymentMethodId && account.cards.isEmpty())
        throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("Add a card first."));
    sub.renewMethod = rawValue(body.renewMethod);
    // Other methods clear the card's id, so none lingers from an earlier choice.
    sub.paymentMethodId = body.renewMethod == Method::card ? body.paymentMethodId : std::nullopt;
    return ok<SetRenewalMethod>({sub});
}

// An add-on ends with the period it was paid for; one bought in a store is ended in the store.
Reply removeAddon(AccountState& account, const Call& call) {
    using Code = Schemas::SubscriptionAddon::CodePayload;
    const auto code = fromRawValue<Code>(call.pathParameters.value(0));
    if (!code)
        throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("There is no such add-on."));
    Schemas::Subscription& sub = subscriptionOf(account);
    // Add-ons that are already ending are passed over, so removing the same one twice gives
    // not-found the second time.
    const auto addon =
        std::find_if(sub.addons.begin(), sub.addons.end(), [&](const Schemas::SubscriptionAddon& a) {
            return a.code == *code && !a.cancelAtPeriodEnd.value_or(false);
        });
    if (addon == sub.addons.end())
        throw notFound(QStringLiteral("The add-on"));
    // An add-on with no recorded source counts as bought in the dashboard and can be ended here.
    if (addon->source.value_or(Schemas::SubscriptionAddon::SourcePayload::dashboard) !=
        Schemas::SubscriptionAddon::SourcePayload::dashboard)
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("That add-on was bought in a store."));
    // The entry stays in the list and is only marked, with the end of the current period as its
    // expiry.
    addon->cancelAtPeriodEnd = true;
    addon->expiresAt = sub.currentPeriodEnd;
    return ok<RemoveAddon>({sub});
}

} // namespace

void addSubscriptionHandlers(HandlerTable& table) {
    table.on<PreviewPlanChange>(previewPlanChange);
    table.on<ChangePlan>(changePlan);
    table.on<CancelScheduledChange>(cancelScheduledChange);
    table.on<SetRenewalMethod>(setRenewalMethod);
    table.on<RemoveAddon>(removeAddon);
}

} // namespace corvane::development
