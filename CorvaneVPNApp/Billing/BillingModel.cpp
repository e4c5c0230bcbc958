/*
 * Fetches billing data through the host's facade parts, stores it and signals changes. The usual
 * path is to take a ticket for the current account number, await the call, check the ticket and
 * store through a setter. Loads run their calls through attempt(), which turns an error into none;
 * actions let the error reach the caller, and the reload that would follow is then skipped. The
 * account number is the state they share: reset() raises it when the session ends, which makes the
 * tickets of work still running stale.
 */
#include "Billing/BillingModel.h"

#include "Facade/Interfaces/BillingAPI.h"
#include "Facade/Interfaces/StatusAPI.h"
#include "Facade/Interfaces/TeamsAPI.h"
#include "Tasks/Launch.h"

#include <QPointer>

#include <algorithm>

namespace corvane {

namespace {

const QString kPlansFailed = QStringLiteral("Couldn't load the plans. Check your connection and try again.");
const QString kStatusFailed =
    QStringLiteral("Couldn't load the status. Check your connection and try again.");

// The call's result, or none whatever it failed with.
template <typename T> QCoro::Task<std::optional<T>> attempt(QCoro::Task<T> call) {
    // The kind of error is lost here and callers learn only that there is no result. That suits
    // loads with a fallback, not actions whose error a view has to word.
    try {
        co_return co_await std::move(call);
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

BillingModel::BillingModel(BillingHost& host, QObject* parent) : QObject(parent), m_host(host) {
    // The host keeps the handler and may still hold it after the model is destroyed. QPointer
    // turns null at that moment, so a late call does nothing instead of reaching a dead object.
    const QPointer<BillingModel> self(this);
    m_host.setSignedOutHandler([self] {
        if (self)
            self->reset();
    });
}

const BillingAPI& BillingModel::billingAPI() const {
    return m_host.billingAPI();
}

const TeamsAPI& BillingModel::teamsAPI() const {
    return m_host.teamsAPI();
}

template <typename T> void BillingModel::assign(T& field, T value, void (BillingModel::*changed)()) {
    // An equal value returns early without a signal. Otherwise the field is stored before the
    // signal goes out, so a slot that reads the property back gets the new value.
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(this->*changed)();
}

void BillingModel::setPlans(QList<Plan> value) {
    assign(m_plans, std::move(value), &BillingModel::plansChanged);
}
void BillingModel::setAddons(QList<Addon> value) {
    assign(m_addons, std::move(value), &BillingModel::addonsChanged);
}
void BillingModel::setCards(QList<SavedCard> value) {
    assign(m_cards, std::move(value), &BillingModel::cardsChanged);
}
void BillingModel::setInvoices(QList<Invoice> value) {
    assign(m_invoices, std::move(value), &BillingModel::invoicesChanged);
}
void BillingModel::setInvoicePages(InvoicePages value) {
    m_invoicePages = value; // no equality: every assignment is news
    Q_EMIT invoicePagesChanged();
}
void BillingModel::setWebPayments(std::optional<WebPayments> value) {
    assign(m_webPayments, std::move(value), &BillingModel::webPaymentsChanged);
}
void BillingModel::setTeamsBilling(std::optional<TeamsBilling> value) {
    assign(m_teamsBilling, std::move(value), &BillingModel::teamsBillingChanged);
}
void BillingModel::setInvitations(QList<TeamInvitation> value) {
    assign(m_invitations, std::move(value), &BillingModel::invitationsChanged);
}
void BillingModel::setStatus(std::optional<ServiceStatus> value) {
    assign(m_status, std::move(value), &BillingModel::statusChanged);
}
void BillingModel::setLoadError(std::optional<QString> value) {
    assign(m_loadError, std::move(value), &BillingModel::loadErrorChanged);
}
void BillingModel::setStatusError(std::optional<QString> value) {
    assign(m_statusError, std::move(value), &BillingModel::statusErrorChanged);
}

QString BillingModel::currency() const {
    const std::optional<Subscription> subscription = m_host.subscription();
    // The currency of an active subscription wins over the user's preference: someone who prefers
    // NGN but is billed in USD gets USD. A preference other than NGN has no effect and ends in
    // USD.
    if (subscription && subscription->billing && subscription->isActive())
        return subscription->billing->amount.currency;
    const std::optional<User> user = m_host.user();
    if (user && user->preferredCurrency == QLatin1String("NGN"))
        return QStringLiteral("NGN");
    return QStringLiteral("USD");
}

QList<SavedCard> BillingModel::cards(const QString& currency) const {
    QList<SavedCard> matching;
    for (const SavedCard& card : m_cards)
        if (card.currency == currency)
            matching.append(card);
    // The sort has to be stable to keep stored order within each group: cards A, B (default), C
    // come out as B, A, C.
    std::stable_sort(matching.begin(), matching.end(),
                     [](const SavedCard& a, const SavedCard& b) { return a.isDefault && !b.isDefault; });
    return matching;
}

QCoro::Task<> BillingModel::load() {
    // Cleared before the first wait, so an old message goes as soon as a retry starts.
    setLoadError(std::nullopt);
    const SessionTicket session(this, m_account);

    // All six are on their way before the first is awaited.
    auto plans = attempt(billingAPI().listPlans());
    auto addons = attempt(billingAPI().listAddons());
    auto cards = attempt(billingAPI().listPaymentMethods());
    auto webPayments = attempt(billingAPI().getWebPayments());
    auto teamsBilling = attempt(teamsAPI().getTeamsBilling());
    auto invitations = attempt(teamsAPI().listInvitations());

    // The calls are already running, so the whole wait is about as long as the slowest of them,
    // not their sum. Each failure was caught inside its own attempt(), so one bad answer doesn't
    // keep the others from being collected.
    std::optional<QList<Plan>> plansResult = co_await std::move(plans);
    std::optional<QList<Addon>> addonsResult = co_await std::move(addons);
    std::optional<QList<SavedCard>> cardsResult = co_await std::move(cards);
    std::optional<WebPayments> webPaymentsResult = co_await std::move(webPayments);
    std::optional<TeamsBilling> teamsBillingResult = co_await std::move(teamsBilling);
    std::optional<QList<TeamInvitation>> invitationsResult = co_await std::move(invitations);
    // Checked after the last wait and before the first store. If the session ended during any of
    // the waits, nothing is stored, not even the plans, and no error is set.
    if (!session.isCurrent())
        co_return;

    if (plansResult)
        setPlans(std::move(*plansResult));
    else
        setLoadError(kPlansFailed);
    if (addonsResult)
        setAddons(std::move(*addonsResult));
    if (cardsResult)
        setCards(std::move(*cardsResult));
    // This and the Teams billing are stored even when none, so a failed call clears them, while a
    // failed list call leaves the list as it was.
    setWebPayments(std::move(webPaymentsResult));
    setTeamsBilling(std::move(teamsBillingResult));
    if (invitationsResult)
        setInvitations(std::move(*invitationsResult));
    // Set even when some of the calls failed: it means a load ran to its end in this session, not
    // that every part arrived.
    m_accountLoaded = true;
}

QCoro::Task<> BillingModel::loadInvoices(bool more) {
    const SessionTicket session(this, m_account);
    // Chosen from the stored page before the wait: with page 2 loaded, `more` asks for page 3. On
    // a fresh or reset model the stored page is 0, so page 1 is asked for either way.
    const qint64 page = more ? m_invoicePages.page + 1 : 1;
    const InvoicePage loaded = co_await guarded(this, billingAPI().listInvoices(page));
    if (!session.isCurrent())
        co_return;
    // Starting from an empty list replaces the old receipts; starting from the stored one extends
    // it. Nothing is touched before the answer is in, so a failed call leaves both the receipts
    // and the page numbers alone.
    QList<Invoice> invoices = more ? m_invoices : QList<Invoice>();
    invoices.append(loaded.invoices);
    setInvoices(std::move(invoices));
    // Stored after the receipts, so a slot on this signal finds a list that matches the page
    // numbers. They come from the answer, not from the page asked for.
    setInvoicePages({loaded.page, loaded.lastPage});
}

QCoro::Task<> BillingModel::loadTeamsBilling() {
    const SessionTicket session(this, m_account);
    // A failure arrives as none and is stored like any answer, so it clears the billing shown
    // before.
    std::optional<TeamsBilling> billing = co_await attempt(teamsAPI().getTeamsBilling());
    if (session.isCurrent())
        setTeamsBilling(std::move(billing));
}

QCoro::Task<> BillingModel::reloadCards() {
    // The ticket is made at the moment of the call, so it stands for the account signed in when
    // the reload was asked for.
    return reloadCardsFor(SessionTicket(this, m_account));
}

QCoro::Task<> BillingModel::reloadInvitations() {
    return reloadInvitationsFor(SessionTicket(this, m_account));
}

QCoro::Task<> BillingModel::saveSeats(qint64 seatsAtRenewal) {
    const SessionTicket session(this, m_account);
    // A refusal leaves the function at this await, so the stored billing is only ever replaced by
    // what the service answered.
    TeamsBilling billing = co_await guarded(this, teamsAPI().updateTeamsBilling(seatsAtRenewal));
    if (session.isCurrent())
        setTeamsBilling(std::move(billing));
}

// The ticket is taken by value here and in the two reloads below, so the coroutine holds its own
// copy while suspended and doesn't depend on the caller's.
QCoro::Task<> BillingModel::refreshFor(SessionTicket session) {
    if (session.isCurrent())
        co_await m_host.refresh();
}

QCoro::Task<> BillingModel::reloadCardsFor(SessionTicket session) {
    std::optional<QList<SavedCard>> cards = co_await attempt(billingAPI().listPaymentMethods());
    // The session can end while the list is on its way, so the ticket is checked after the wait. A
    // missing result is a failed call, not an empty list, and must not wipe the cards.
    if (session.isCurrent() && cards)
        setCards(std::move(*cards));
}

QCoro::Task<> BillingModel::reloadInvitationsFor(SessionTicket session) {
    std::optional<QList<TeamInvitation>> invitations = co_await attempt(teamsAPI().listInvitations());
    if (session.isCurrent() && invitations)
        setInvitations(std::move(*invitations));
}

QCoro::Task<> BillingModel::changePlan(QString planCode, BillingInterval interval) {
    // The ticket must come before the call. Taken after the wait, it would match whichever account
    // had signed in meanwhile, and the refresh would run for that one. The other actions keep the
    // same order.
    const SessionTicket session(this, m_account);
    co_await guarded(this, billingAPI().changePlan(std::move(planCode), interval));
    co_await refreshFor(session);
}

QCoro::Task<> BillingModel::cancelSubscription(bool refund) {
    const SessionTicket session(this, m_account);
    co_await guarded(this, billingAPI().cancelSubscription(refund));
    co_await refreshFor(session);
}

QCoro::Task<> BillingModel::resumeSubscription() {
    const SessionTicket session(this, m_account);
    co_await guarded(this, billingAPI().resumeSubscription());
    co_await refreshFor(session);
}

QCoro::Task<> BillingModel::cancelScheduledChange() {
    const SessionTicket session(this, m_account);
    co_await guarded(this, billingAPI().cancelScheduledChange());
    co_await refreshFor(session);
}

QCoro::Task<> BillingModel::setRenewalMethod(QString method, std::optional<SavedCard> card) {
    const SessionTicket session(this, m_account);
    // Stays none without a card; otherwise only the card's id goes to the service.
    std::optional<QString> cardId;
    if (card)
        cardId = card->id;
    co_await guarded(this, billingAPI().setRenewalMethod(std::move(method), std::move(cardId)));
    co_await refreshFor(session);
}

QCoro::Task<> BillingModel::removeCard(SavedCard card) {
    const SessionTicket session(this, m_account);
    co_await guarded(this, billingAPI().removePaymentMethod(card.id));
    // The cards are kept in this model, so their list is fetched again and the host isn't asked to
    // refresh.
    co_await reloadCardsFor(session);
}

QCoro::Task<> BillingModel::makeDefault(SavedCard card) {
    const SessionTicket session(this, m_account);
    co_await guarded(this, billingAPI().setDefaultPaymentMethod(card.id));
    co_await reloadCardsFor(session);
}

QCoro::Task<> BillingModel::cancelTeamsPlan() {
    const SessionTicket session(this, m_account);
    TeamsBilling billing = co_await guarded(this, teamsAPI().cancelTeamsPlan());
    if (!session.isCurrent())
        co_return;
    // The service's answer already holds the new Teams billing, so it is stored without another
    // fetch. The account is then refreshed directly, as there is no wait between the check above
    // and that call.
    setTeamsBilling(std::move(billing));
    co_await m_host.refresh();
}

QCoro::Task<> BillingModel::resumeTeamsPlan() {
    const SessionTicket session(this, m_account);
    TeamsBilling billing = co_await guarded(this, teamsAPI().resumeTeamsPlan());
    if (!session.isCurrent())
        co_return;
    setTeamsBilling(std::move(billing));
    co_await m_host.refresh();
}

QCoro::Task<> BillingModel::acceptInvitation(TeamInvitation invitation) {
    const SessionTicket session(this, m_account);
    co_await guarded(this, teamsAPI().acceptInvitation(std::move(invitation)));
    // A failed fetch of the list is caught inside the reload, so the account refresh below still
    // runs. Declining an invitation reloads the list alone.
    co_await guarded(this, reloadInvitationsFor(session));
    co_await refreshFor(session);
}

QCoro::Task<> BillingModel::declineInvitation(TeamInvitation invitation) {
    const SessionTicket session(this, m_account);
    co_await guarded(this, teamsAPI().declineInvitation(invitation.id));
    co_await reloadInvitationsFor(session);
}

QCoro::Task<> BillingModel::loadStatus() {
    setStatusError(std::nullopt);
    const SessionTicket session(this, m_account);
    std::optional<ServiceStatus> status = co_await attempt(m_host.statusAPI().getServiceStatus());
    // An ended session gets neither the status nor the error, so a failure from before sign-out
    // isn't shown to the next account.
    if (!session.isCurrent())
        co_return;
    if (status)
        setStatus(std::move(status));
    else
        setStatusError(kStatusFailed);
}

QCoro::Task<> BillingModel::removeAddon(AddonCode code) {
    const SessionTicket session(this, m_account);
    co_await guarded(this, billingAPI().removeAddon(code));
    co_await refreshFor(session);
}

QCoro::Task<QByteArray> BillingModel::downloadInvoice(QString invoiceId) const {
    // Not a coroutine: it hands over the facade's own task and doesn't touch the model afterwards.
    // The three methods below work the same way.
    return billingAPI().downloadInvoicePdf(std::move(invoiceId));
}

QCoro::Task<PlanChangePreview> BillingModel::previewPlanChange(QString planCode,
                                                               BillingInterval interval) const {
    return billingAPI().previewPlanChange(std::move(planCode), interval);
}

QCoro::Task<Checkout> BillingModel::createCheckout(CheckoutOrder order, std::optional<QString> savedCardId,
                                                   bool saveCard) const {
    return billingAPI().createCheckout(std::move(order), std::move(savedCardId), saveCard);
}

QCoro::Task<Checkout> BillingModel::checkoutStatus(QString checkoutId, bool confirm) const {
    return confirm ? billingAPI().confirmCheckout(std::move(checkoutId))
                   : billingAPI().getCheckout(std::move(checkoutId));
}

QCoro::Task<> BillingModel::settlePayment(SessionTicket session) {
    // The steps run one after another, and the ticket is checked again after each wait because the
    // session can end during any of them. A failed card reload is dropped inside it, so Teams
    // billing is still loaded.
    if (!session.isCurrent())
        co_return;
    co_await m_host.refresh();
    if (!session.isCurrent())
        co_return;
    co_await reloadCardsFor(session);
    // loadTeamsBilling() takes a fresh ticket of its own, which would be valid for a new account
    // too. Only this check ties the step to the session that paid.
    if (session.isCurrent())
        co_await loadTeamsBilling();
}

void BillingModel::reset() {
    // Raised before anything is cleared. The setters below signal at once, and whatever a slot
    // starts in answer must belong to the new number, while older work must already count as
    // stale.
    ++m_account;
    m_accountLoaded = false;
    setCards({});
    setInvoices({});
    // Back to page 0 of 1, so the next loadInvoices() asks for page 1 even when called for more.
    setInvoicePages({});
    setWebPayments(std::nullopt);
    setTeamsBilling(std::nullopt);
    setInvitations({});
    setStatus(std::nullopt);
    setStatusError(std::nullopt);
}

} // namespace corvane
