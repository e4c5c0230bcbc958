// Plans and add-ons, the subscription, checkout, saved cards and receipts. A checkout waits for
// payment until confirmed, is processing on the next look, and paid on the one after; a paid
// checkout for a plan becomes the subscription.

#include "Handlers/HandlerTable.h"
#include "Handlers/PlanPrices.h"

#include "API/Schemas/TeamBillingSchemas.h"

namespace corvane::development {

namespace {

using namespace Operations;
using CheckoutStatus = Schemas::Checkout::StatusPayload;

// Gives a reference into the stored hash, so a status set through it lasts to the next request.
// Don't hold it across an insert into or removal from checkouts, which can move the entries.
Schemas::Checkout& checkoutOf(AccountState& account, const Call& call) {
    const auto it = account.checkouts.find(call.pathParameters.value(0));
    if (it == account.checkouts.end())
        throw notFound(QStringLiteral("The checkout"));
    return *it;
}

// The order is checked in full before an id is taken or anything stored, so a refused order leaves
// no checkout behind. An order naming both a plan and an add-on is charged for the plan.
Reply createCheckout(AccountState& account, const Call& call) {
    const auto order = payload<CreateCheckout>(call);
    qint64 amount = 0;
    if (order.planCode) {
        // Plan, currency and interval go in as raw names, because the order's enumerations are not
        // the catalogue's own types. Without an interval the monthly price is looked up.
        const auto price = priceOf(account, rawValue(*order.planCode), rawValue(order.currency),
                                   order.interval ? rawValue(*order.interval) : QStringLiteral("month"));
        if (!price)
            throw Problem(400, QStringLiteral("validation_error"),
                          QStringLiteral("That plan is not sold in that currency."));
        // Teams at 999 a month for four members comes to 3996; without a member count the price is
        // taken once.
        amount = price->amountMinor * order.memberCount.value_or(1);
    } else if (order.addonCode) {
        // Two packs of extra devices at 199 each come to 398.
        for (const Schemas::AddonPrice& addon : account.addons)
            if (rawValue(addon.code) == rawValue(*order.addonCode))
                amount = addon.amountMinor * order.quantity.value_or(1);
    }
    if (order.savedCardId &&
        std::none_of(account.cards.cbegin(), account.cards.cend(),
                     [&](const Schemas::SavedCard& card) { return card.id == *order.savedCardId; }))
        throw notFound(QStringLiteral("The saved card"));

    Schemas::Checkout checkout;
    checkout.id = account.newId(QStringLiteral("chk"));
    // The checkout has its own copy of each enumeration, so codes are carried over by name; a code
    // the order lacks stays empty, which settle() later relies on to tell a plan from an add-on.
    checkout.addonCode = order.addonCode
                             ? std::optional(sameCase<Schemas::Checkout::AddonCodePayload>(*order.addonCode))
                             : std::nullopt;
    checkout.createdAt = account.now();
    checkout.currency = sameCase<Schemas::Checkout::CurrencyPayload>(order.currency);
    checkout.gateway = Schemas::Checkout::GatewayPayload::paystack;
    checkout.interval = order.interval
                            ? std::optional(sameCase<Schemas::Checkout::IntervalPayload>(*order.interval))
                            : std::nullopt;
    checkout.kind = sameCase<Schemas::Checkout::KindPayload>(order.kind);
    checkout.leaseId = order.leaseId;
    checkout.locationCode = order.locationCode;
    checkout.method = order.method ? sameCase<Schemas::Checkout::MethodPayload>(*order.method)
                                   : Schemas::Checkout::MethodPayload::card;
    checkout.planCode = order.planCode
                            ? std::optional(sameCase<Schemas::Checkout::PlanCodePayload>(*order.planCode))
                            : std::nullopt;
    checkout.quantity = order.quantity;
    checkout.teamId = order.teamId;
    // Net, gross and the single line are the same amount.
    checkout.netMinor = amount;
    checkout.grossMinor = amount;
    checkout.lines = {{amount, order.planCode ? QStringLiteral("Plan") : QStringLiteral("Add-on")}};
    checkout.status = CheckoutStatus::awaitingPayment;
    Schemas::CheckoutCardDetails card;
    // A saved card needs no payment page, and its id here is what lets getCheckout move the
    // checkout on without a confirmation. Otherwise the payer gets a link that ends in the
    // checkout's id.
    if (order.savedCardId)
        card.savedCardId = order.savedCardId;
    else
        card.authorizationUrl = QStringLiteral("https://checkout.example.com/pay/") + checkout.id;
    // The first 12 of the secret's 43 characters.
    card.accessCode = AccountState::newSecret().left(12);
    checkout.card = card;
    // Stores a copy, so anything set on the local checkout after this line would reach the answer
    // but not later requests.
    account.checkouts.insert(checkout.id, checkout);
    return ok<CreateCheckout>({checkout});
}

// Bought residential data raises this period's cap of the leased address, or of every residential
// address when the order names none.
void addResidentialData(AccountState& account, const Schemas::Checkout& checkout) {
    // A decimal gigabyte, not 1024 cubed. An order of 2 at 10 units each adds 20,000,000,000
    // bytes.
    constexpr qint64 gigabyte = 1'000'000'000;
    const qint64 bytes = checkout.quantity.value_or(1) *
                         account.addonUnits(Schemas::AddonPrice::CodePayload::residentialGb, 10) * gigabyte;
    for (Schemas::DedicatedIp& ip : account.dedicatedIps) {
        const bool named = !checkout.leaseId || ip.id == *checkout.leaseId;
        // An address without a usage record has no cap to raise and is skipped, as are those of
        // any other kind.
        if (named && ip.usage && ip.kind == QLatin1String("residential"))
            ip.usage->capBytes += bytes;
    }
}

// Applies a paid checkout to the account. It must run once per checkout: a second run would append
// the add-on again and raise the data cap again. getCheckout ensures this by calling it only while
// the status is processing, which the first line here ends.
void settle(AccountState& account, Schemas::Checkout& checkout) {
    checkout.status = CheckoutStatus::paid;
    checkout.paidAt = account.now();
    // A paid add-on joins the subscription; an address bought without a location waits for one.
    if (checkout.addonCode && account.subscription) {
        Schemas::SubscriptionAddon addon;
        // The total for the whole quantity, not the price of one: two packs at 199 are stored as
        // 398 with quantity 2. addonDevices then counts that quantity as ten devices.
        addon.amountMinor = checkout.netMinor;
        addon.code = sameCase<Schemas::SubscriptionAddon::CodePayload>(*checkout.addonCode);
        addon.quantity = checkout.quantity.value_or(1);
        addon.source = Schemas::SubscriptionAddon::SourcePayload::dashboard;
        // Only these two add-ons stand for an address that has to be placed somewhere.
        const bool isAddress = addon.code == Schemas::SubscriptionAddon::CodePayload::extraIp ||
                               addon.code == Schemas::SubscriptionAddon::CodePayload::residentialIp;
        if (isAddress && !checkout.locationCode)
            addon.awaitingLocation = true;
        account.subscription->addons.append(addon);
    }
    // Either mark is enough, and as one condition it adds the data once when both are set. An
    // empty addonCode simply compares unequal.
    if (checkout.kind == Schemas::Checkout::KindPayload::residentialGb ||
        checkout.addonCode == Schemas::Checkout::AddonCodePayload::residentialGb)
        addResidentialData(account, checkout);
    // An add-on order ends here, with the subscription's plan, price and period unchanged.
    if (!checkout.planCode)
        return;
    // Starts from the current subscription, so its id and add-ons survive a change of plan,
    // including one appended a few lines above. Starting from an empty record would lose the
    // bought packs.
    Schemas::Subscription sub = account.subscription.value_or(Schemas::Subscription{});
    if (sub.id.isEmpty())
        sub.id = account.newId(QStringLiteral("sub"));
    sub.amountMinor = checkout.netMinor;
    // Paying for a plan also takes back an earlier cancellation.
    sub.cancelAtPeriodEnd = false;
    sub.currency = sameCase<Schemas::Subscription::CurrencyPayload>(checkout.currency);
    // Monthly when the order named no interval, the same default createCheckout used for the
    // price.
    sub.interval = sameCase<Schemas::Subscription::IntervalPayload>(
        checkout.interval.value_or(Schemas::Checkout::IntervalPayload::month));
    sub.planCode = sameCase<Schemas::Subscription::PlanCodePayload>(*checkout.planCode);
    sub.currentPeriodStart = account.now();
    // Calendar steps, not fixed days: a month bought on 31 January ends on the last day of
    // February.
    sub.currentPeriodEnd = sub.interval == Schemas::Subscription::IntervalPayload::year
                               ? account.now().addYears(1)
                               : account.now().addMonths(1);
    sub.deviceLimit = account.deviceLimit;
    // Gives "plus_usd_year", the form of the ids seedPlans hands to its prices.
    sub.priceId = rawValue(sub.planCode) + QLatin1Char('_') + rawValue(sub.currency).toLower() +
                  QLatin1Char('_') + rawValue(sub.interval);
    sub.renewMethod = QStringLiteral("card");
    sub.status = QStringLiteral("active");
    // Until here `sub` was a separate copy; this makes the new plan take effect.
    account.subscription = sub;
}

// Reading a checkout also moves it on, by one step at most per request. With a saved card the
// first look answers processing and the second paid. Without one it stays awaiting payment until
// confirmCheckout is called, and the next look after that settles it.
Reply getCheckout(AccountState& account, const Call& call) {
    Schemas::Checkout& checkout = checkoutOf(account, call);
    if (checkout.status == CheckoutStatus::processing)
        settle(account, checkout);
    else if (checkout.status == CheckoutStatus::awaitingPayment && checkout.card &&
             checkout.card->savedCardId)
        checkout.status = CheckoutStatus::processing; // a saved card is charged without a confirmation
    return ok<GetCheckout>({checkout});
}

// Safe to repeat: a checkout already processing or paid is returned unchanged, and only an expired
// or failed one is refused. The plan or add-on is not applied here but on the next getCheckout.
Reply confirmCheckout(AccountState& account, const Call& call) {
    Schemas::Checkout& checkout = checkoutOf(account, call);
    if (checkout.status == CheckoutStatus::expired || checkout.status == CheckoutStatus::failed)
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("The checkout has ended."));
    if (checkout.status == CheckoutStatus::awaitingPayment)
        checkout.status = CheckoutStatus::processing;
    return ok<ConfirmCheckout>({checkout});
}

Reply cancelSubscription(AccountState& account, const Call& call) {
    // Read only to check it; the result is dropped. A malformed body is therefore a 400 even when
    // there is no subscription, while an empty body is accepted.
    optionalPayload<CancelSubscription>(call);
    if (!account.subscription)
        throw notFound(QStringLiteral("The subscription"));
    // Sets the flag alone. The status stays as it was, so getAccess goes on reporting an active
    // plan, and resumeSubscription can undo this by clearing the flag.
    account.subscription->cancelAtPeriodEnd = true;
    return ok<CancelSubscription>({*account.subscription});
}

Reply resumeSubscription(AccountState& account, const Call&) {
    if (!account.subscription)
        throw notFound(QStringLiteral("The subscription"));
    account.subscription->cancelAtPeriodEnd = false;
    return ok<ResumeSubscription>({*account.subscription});
}

// Gives a reference into the card list, or throws the 404 problem. It must not be used once the
// list changes.
Schemas::SavedCard& cardOf(AccountState& account, const Call& call) {
    for (Schemas::SavedCard& card : account.cards)
        if (card.id == call.pathParameters.value(0))
            return card;
    throw notFound(QStringLiteral("The card"));
}

Reply setDefaultPaymentMethod(AccountState& account, const Call& call) {
    // Looked up first, so an unknown id is refused before any card loses its default mark.
    const QString id = cardOf(account, call).id;
    // Sets or clears the mark on every card in one pass, which leaves the chosen one as the only
    // default.
    for (Schemas::SavedCard& card : account.cards)
        card.isDefault = card.id == id;
    return ok<SetDefaultPaymentMethod>({{id}});
}

Reply removePaymentMethod(AccountState& account, const Call& call) {
    // A copy, not a reference: removeIf shifts the list's elements while it compares, and the id
    // must not change under it.
    const QString id = cardOf(account, call).id;
    account.cards.removeIf([&](const Schemas::SavedCard& card) { return card.id == id; });
    return done<RemovePaymentMethod>();
}

Reply listInvoices(AccountState& account, const Call& call) {
    // Page numbers below 1 become 1, and a page size outside 1 to 100 is brought to the nearer
    // end, which also keeps pageCount from dividing by zero.
    const qint64 page = std::max<qint64>(1, queryNumber(call, QStringLiteral("page"), 1));
    const qint64 perPage = std::clamp<qint64>(queryNumber(call, QStringLiteral("perPage"), 20), 1, 100);
    Schemas::InvoicePage out;
    out.data = pageOf(account.invoices, page, perPage);
    // The years are left empty here and filled in by the loop below.
    out.meta = {
        pageCount(account.invoices.size(), perPage), page, perPage, qint64(account.invoices.size()), {}};
    // Goes through all invoices, not just the page, so the years are complete whichever page is
    // asked for. Each year is listed once, in the order it is first met.
    for (const Schemas::Invoice& invoice : account.invoices)
        if (!out.meta.years.contains(invoice.issuedAt.date().year()))
            out.meta.years.append(invoice.issuedAt.date().year());
    return ok<ListInvoices>(out);
}

} // namespace

// Answers that only read a list or record are written in place; those that check or change
// something have their own function above.
void addBillingHandlers(HandlerTable& table) {
    table.on<ListPlans>([](AccountState& a, const Call&) { return ok<ListPlans>({a.plans}); });
    table.on<ListAddons>([](AccountState& a, const Call&) { return ok<ListAddons>({a.addons}); });
    // Hands over the optional itself, so an account without a subscription gets a success with
    // none in it, where cancelling or resuming would answer 404.
    table.on<GetSubscription>(
        [](AccountState& a, const Call&) { return ok<GetSubscription>({a.subscription}); });
    table.on<CreateCheckout>(createCheckout);
    table.on<GetCheckout>(getCheckout);
    table.on<ConfirmCheckout>(confirmCheckout);
    table.on<CancelSubscription>(cancelSubscription);
    table.on<ResumeSubscription>(resumeSubscription);
    table.on<ListPaymentMethods>(
        [](AccountState& a, const Call&) { return ok<ListPaymentMethods>({a.cards}); });
    table.on<SetDefaultPaymentMethod>(setDefaultPaymentMethod);
    table.on<RemovePaymentMethod>(removePaymentMethod);
    table.on<ListInvoices>(listInvoices);
    table.on<GetWebPayments>([](AccountState&, const Call&) {
        // Payment on the web is open, so there is no pause to explain; the store links are where a
        // store-bought plan is managed.
        Schemas::WebPayments offer;
        offer.enabled = true;
        offer.appStoreUrl = QStringLiteral("https://apps.example.com/account/subscriptions");
        offer.googlePlayUrl = QStringLiteral("https://play.example.com/store/account/subscriptions");
        return ok<GetWebPayments>({offer});
    });
}

} // namespace corvane::development
