/*
 * Keeps the billing sheet's state in step with the app and billing models and runs the changes
 * asked for on it. Data flows one way: update() reads both models, passes them through the
 * decision functions and stores the results in bindable properties, whose change signals reach the
 * view. Changes go the other way, through the action runner to the billing model, while purchases
 * are handed on as sheet requests. The constructor fills the properties from what the models
 * already hold and then starts the load; the seat editor takes the stored seats only once that
 * load is done.
 */
#include "Screens/Billing/BillingScreen.h"

#include "Model/FailureLog.h"

#include "Billing/BillingModel.h"
#include "Billing/SheetActions.h"
#include "Model/AppModel.h"

#include <QDir>

#include <stdexcept>

namespace corvane {

namespace {

const QString kFallback = QStringLiteral("That didn't work. Check your connection and try again.");
// Shared by the plan's and the Teams plan's questions, so both offer the same words.
const QString kAtPeriodEnd = QStringLiteral("Cancel at Period End");

// Not tied to the screen: a receipt asked for is written where the person chose, also when the
// sheet has gone meanwhile.
QCoro::Task<> writtenReceipt(BillingModel& billing, QString invoiceID, QString path) {
    const QByteArray document = co_await billing.downloadInvoice(invoiceID);
    // writeReceipt reports failure as false; throwing turns that into a failure of the awaiting
    // action, so no "Saved to" sentence follows.
    if (!writeReceipt(path, document))
        throw std::runtime_error("the receipt could not be written");
}

BilledPlanShown planShown(const std::optional<Subscription>& subscription, bool isFree,
                          const BillingModel& billing) {
    BilledPlanShown shown;
    shown.noPlan = noPlanText(isFree);
    // Without billing details just the no-plan text is filled and `billed` stays false; the other
    // fields keep their defaults.
    if (!subscription || !subscription->billing)
        return shown;
    const BillingDetails& details = *subscription->billing;
    shown.billed = true;
    shown.card = planCard(*subscription);
    shown.storeBilled = isStoreBilled(details.renewMethod);
    shown.actions = planActions(*subscription);
    // Choices come before the chosen tag, which is looked up among them. The cards are asked for
    // in the plan's currency, not the whole saved list.
    shown.renewal = renewalChoices(billing.cards(details.amount.currency), details.amount.currency);
    shown.renewalChosen = shownRenewalChoice(shown.renewal, renewalSelection(details));
    return shown;
}

TeamsShown teamsShown(const TeamsBilling& teams, bool loaded, qint64 edited) {
    TeamsShown shown;
    // Needs a Teams subscription: update() calls this only after showsTeamsPlan has said there is
    // one.
    const Subscription& subscription = *teams.subscription;
    if (subscription.billing)
        shown.price = priceText(*subscription.billing);
    shown.dateKey = subscription.endsAtPeriodEnd ? QStringLiteral("Ends") : QStringLiteral("Renews");
    shown.date = longDate(subscription.currentPeriodEnd);
    shown.seats = seatsText(teams);
    shown.range = seatsRange(teams);
    shown.showsSave = showsSeatsSave(loaded, edited, teams);
    shown.endsAtPeriodEnd = subscription.endsAtPeriodEnd;
    return shown;
}

} // namespace

BillingScreen::BillingScreen(AppModel& model, BillingModel& billing, QObject* parent)
    : ScreenModel(parent), m_model(model), m_billing(billing), m_actions(new SheetActions(kFallback, this)) {
    // Both models feed update(), so a change in either has to reach this screen.
    follow(&model);
    follow(&billing);
    // The action runner is the sheet's own: what it says shows under the click, at once.
    connect(m_actions, &SheetActions::busyChanged, this, &BillingScreen::updateNow);
    connect(m_actions, &SheetActions::messageChanged, this, &BillingScreen::updateNow);
    // Shows what the models already hold before the load brings anything new.
    updateNow();
    start(load());
}

BillingScreen::~BillingScreen() = default;

// Rebuilds every shown value from the models except the loaded flag and the saved receipt's
// sentence, which the flows set themselves. It also moves the seat editor when the stored seats
// change, and that has to happen before the Teams section is built from it.
void BillingScreen::update() {
    const std::optional<Subscription>& subscription = m_model.subscription();
    m_plan = planShown(subscription, m_model.isFree(), m_billing);

    QList<AddonShown> addons;
    for (const Addon& addon : shownAddons(subscription, m_billing.addons())) {
        // Dereferencing the subscription relies on shownAddons giving an empty list when there is
        // none.
        const std::optional<SubscriptionAddon> owned = ownedAddon(addon, *subscription);
        addons.append({addon.id(), addon.code, addonTitle(addon, owned), addon.summary,
                       addonButtons(addon.code, owned)});
    }
    m_addons = addons;
    m_addonsEnabled = addonButtonsEnabled(m_actions->busy(), m_billing.webPayments());

    // Once loaded, the editor follows the stored seats: a save, a resume or a reload that changes
    // them replaces what it shows; the seats the person stepped to stay until then.
    const std::optional<TeamsBilling>& teams = m_billing.teamsBilling();
    const qint64 stored = teams ? teams->seatsAtRenewal : 0;
    // m_storedSeats starts empty, so the first update after loading always takes the stored
    // number, even 0. Later, with 5 stored and 8 stepped to, updates leave the 8 alone while 5
    // stays stored; once the stored number becomes 6, the editor shows 6.
    if (m_loaded.value() && m_storedSeats != stored) {
        m_storedSeats = stored;
        m_seatsAtRenewal = stored;
    }
    // Built after the editor's number is settled, or "Save" would be judged against an outdated
    // one.
    m_teams = showsTeamsPlan(teams)
                  ? std::optional(teamsShown(*teams, m_loaded.value(), m_seatsAtRenewal.value()))
                  : std::nullopt;

    QList<CardShown> cards;
    for (const SavedCard& card : m_billing.cards())
        cards.append({card.id, card.label(), cardDetail(card), card.isDefault});
    m_cards = cards;

    QList<ReceiptShown> receipts;
    for (const Invoice& invoice : m_billing.invoices())
        receipts.append({invoice.id, receiptTitle(invoice), receiptDetail(invoice),
                         refundMark(invoice.status), invoice.total.formattedFull(),
                         receiptFileName(invoice)});
    m_receipts = receipts;
    const BillingModel::InvoicePages pages = m_billing.invoicePages();
    // On page 1 of 3 there is more to load; on page 3 of 3 there is not.
    m_moreReceipts = pages.page < pages.last;

    m_busy = m_actions->busy();
    m_message = m_actions->message();
}

// Billing data first, receipts second. A failure of the first leaves the coroutine before the
// loaded flag is set, so the seat editor takes nothing; a failure of the receipts is only noted,
// and the sheet stays loaded.
QCoro::Task<> BillingScreen::load() {
    co_await guarded(this, m_billing.load());
    m_loaded = true;
    // The flag must be set before this call, because update() hands the stored seats to the editor
    // only when loaded.
    updateNow();
    try {
        co_await guarded(this, m_billing.loadInvoices(false));
    } catch (const ContextDestroyed&) {
        // Has to stand before the catch-all, which would swallow it and note it as a receipts
        // failure.
        throw;
    } catch (...) {
        // The receipts stay as they were.
        noteFailure(QStringLiteral("receipts"));
    }
}

QString BillingScreen::orderCurrency() const {
    const std::optional<Subscription>& subscription = m_model.subscription();
    return subscription && subscription->billing ? subscription->billing->amount.currency
                                                 : m_billing.currency();
}

// Looks the id up in the current list and returns a copy, which an action can keep when the list
// changes. An id no longer there gives nothing, and each caller decides what that means.
std::optional<SavedCard> BillingScreen::card(const QString& id) const {
    for (const SavedCard& card : m_billing.cards())
        if (card.id == id)
            return card;
    return std::nullopt;
}

// ---- the plan --------------------------------------------------------------------------------

void BillingScreen::seePlans() {
    Q_EMIT sheetRequested(MacSheet::plans(), false);
}

// Does nothing without billing details, as the renewal order needs the plan's own currency.
void BillingScreen::payEarly() {
    const std::optional<Subscription>& subscription = m_model.subscription();
    if (!subscription || !subscription->billing)
        return;
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::renewal;
    order.currency = subscription->billing->amount.currency;
    Q_EMIT sheetRequested(MacSheet::checkout(order), false);
}

// Keeping the plan means dropping the scheduled change that the plan card announces in `then`.
void BillingScreen::keepCurrentPlan() {
    m_actions->run([this] { return m_billing.cancelScheduledChange(); });
}

void BillingScreen::resumePlan() {
    m_actions->run([this] { return m_billing.resumeSubscription(); });
}

// Gives one or two choices: the refund is added only when refundButton has a text for it, and the
// period-end choice is always last.
BillingQuestion BillingScreen::planCancellation() const {
    const std::optional<Subscription>& subscription = m_model.subscription();
    BillingQuestion question{QStringLiteral("Cancel your plan?"), cancelMessage(subscription), {}};
    if (subscription && subscription->billing)
        if (const std::optional<QString> refund = refundButton(*subscription->billing))
            question.choices.append(*refund);
    question.choices.append(kAtPeriodEnd);
    return question;
}

void BillingScreen::cancelPlan(bool refund) {
    m_actions->run([this, refund] { return m_billing.cancelSubscription(refund); });
}

// Takes the tags renewalChoices makes. "transfer" goes to the service as it is, without a card;
// "card:42" is cut after the prefix to "42", looked up among the saved cards, and sent as the
// method "card" with that card.
void BillingScreen::renewWith(const QString& tag) {
    const QString cardPrefix = QStringLiteral("card:");
    if (!tag.startsWith(cardPrefix)) {
        m_actions->run([this, tag] { return m_billing.setRenewalMethod(tag, std::nullopt); });
        return;
    }
    const std::optional<SavedCard> chosen = card(tag.mid(cardPrefix.size()));
    m_actions->run([this, chosen] { return m_billing.setRenewalMethod(QStringLiteral("card"), chosen); });
}

// ---- add-ons and the Teams plan ---------------------------------------------------------------

void BillingScreen::addAddon(AddonCode code) {
    // An address is bought in its own sheet, which takes this one's place.
    if (code == AddonCode::extraIP || code == AddonCode::residentialIP) {
        Q_EMIT sheetRequested(MacSheet::buyIP(code == AddonCode::residentialIP), true);
        return;
    }
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::addon;
    order.currency = orderCurrency();
    order.addon = AddonCode::extraDevices;
    order.quantity = 1;
    Q_EMIT sheetRequested(MacSheet::checkout(order), false);
}

void BillingScreen::removeAddon(AddonCode code) {
    m_actions->run([this, code] { return m_billing.removeAddon(code); });
}

// updateNow is needed because whether "Save" shows depends on the edited number, which
// showsSeatsSave checks against the range.
void BillingScreen::stepSeats(qint64 seats) {
    m_seatsAtRenewal = seats;
    updateNow();
}

void BillingScreen::saveSeats() {
    // Copied at the click, so stepping on while the action runs doesn't change the number sent.
    const qint64 seats = m_seatsAtRenewal;
    m_actions->run([this, seats] { return m_billing.saveSeats(seats); });
}

void BillingScreen::addSeats() {
    // Seats are paid in the Teams plan's currency.
    const std::optional<TeamsBilling>& teams = m_billing.teamsBilling();
    const std::optional<Subscription> plan = teams ? teams->subscription : std::nullopt;
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::seats;
    // Falls back to the account's currency when there is no Teams plan or it has no billing
    // details.
    order.currency = plan && plan->billing ? plan->billing->amount.currency : m_billing.currency();
    order.quantity = 1;
    Q_EMIT sheetRequested(MacSheet::checkout(order), false);
}

BillingQuestion BillingScreen::teamsCancellation() const {
    return {QStringLiteral("Cancel the Teams plan?"),
            QStringLiteral("Your teams keep working until the period ends, then members lose access."),
            {kAtPeriodEnd}};
}

void BillingScreen::cancelTeamsPlan() {
    m_actions->run([this] { return m_billing.cancelTeamsPlan(); });
}

void BillingScreen::resumeTeamsPlan() {
    m_actions->run([this] { return m_billing.resumeTeamsPlan(); });
}

// ---- cards and receipts ----------------------------------------------------------------------

void BillingScreen::makeDefault(const QString& cardID) {
    // A card that has left the list in the meantime starts no action. The lambda holds its own
    // copy, since the loop's card belongs to a list that may be replaced.
    if (const std::optional<SavedCard> chosen = card(cardID))
        m_actions->run([this, saved = *chosen] { return m_billing.makeDefault(saved); });
}

BillingQuestion BillingScreen::cardRemoval(const QString& cardID) const {
    const std::optional<SavedCard> chosen = card(cardID);
    // The question can still be asked when the card is gone; it then says "this card".
    return {QStringLiteral("Remove ") + (chosen ? chosen->label() : QStringLiteral("this card")) +
                QStringLiteral("?"),
            QString(),
            {QStringLiteral("Remove")}};
}

void BillingScreen::removeCard(const QString& cardID) {
    // As with makeDefault, an unknown id is ignored, and the action keeps a copy of the card.
    if (const std::optional<SavedCard> chosen = card(cardID))
        m_actions->run([this, saved = *chosen] { return m_billing.removeCard(saved); });
}

void BillingScreen::saveReceipt(const QString& invoiceID, const QString& path) {
    // Cleared before the action starts, so the last receipt's sentence doesn't stand beside a new
    // save that is still running or has failed.
    m_savedReceipt = std::nullopt;
    m_actions->run([this, invoiceID, path] { return downloadReceipt(invoiceID, path); });
}

QCoro::Task<> BillingScreen::downloadReceipt(QString invoiceID, QString path) {
    // The guard covers this screen's part only: the line below touches a member and must not run
    // once the screen is gone, while the write itself doesn't depend on it.
    co_await guarded(this, writtenReceipt(m_billing, invoiceID, path));
    m_savedReceipt = receiptSavedText(path, QDir::homePath());
}

void BillingScreen::showMoreReceipts() {
    // Silent: a page that fails to come leaves the receipts as they are.
    launch(m_billing.loadInvoices(true), this, [](std::exception_ptr) {});
}

} // namespace corvane
