#pragma once

#include "Model/SessionTicket.h"

#include "Billing/BillingHost.h"

#include "Billing/AddonCode.h"
#include "Billing/BillingDetails.h"
#include "Billing/Checkout.h"

#include "Billing/Invoice.h"
#include "Billing/SavedCard.h"
#include "Billing/ServiceStatus.h"
#include "Billing/WebPayments.h"
#include "Models/Plans/Plan.h"
#include "Models/Teams/TeamsBilling.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace corvane {

class BillingAPI;
class TeamsAPI;

// The application's one store of billing data: the catalogue, the account's saved cards and
// receipts, the web-payments switch, Teams seat billing, pending team invitations and the last
// service status; the calls of plan changes and checkouts; and every billing change, each one facade call
// followed by what brings the affected data up to date. Actions rethrow the facade's error unchanged; views
// word it with purchaseErrorText. Each property notifies only when its value changes.
//
// Everything kept for an account goes when its session ends, and work started for that account
// stores nothing once it has: the next account never sees the previous one's cards, receipts,
// invitations, Teams billing or status. The catalogue (plans and add-ons) is the same for all and
// stays. Main thread only.
class BillingModel final : public QObject {
    Q_OBJECT
public:
    struct InvoicePages {
        qint64 page = 0; // the last page loaded
        qint64 last = 1; // the last page there is
    };

    explicit BillingModel(BillingHost& host, QObject* parent = nullptr);

    BillingHost& host() const { return m_host; }

    const QList<Plan>& plans() const { return m_plans; }
    const QList<Addon>& addons() const { return m_addons; }
    const QList<SavedCard>& cards() const { return m_cards; }
    // Pages after page, in the order they were loaded.
    const QList<Invoice>& invoices() const { return m_invoices; }
    InvoicePages invoicePages() const { return m_invoicePages; }
    const std::optional<WebPayments>& webPayments() const { return m_webPayments; }
    const std::optional<TeamsBilling>& teamsBilling() const { return m_teamsBilling; }
    const QList<TeamInvitation>& invitations() const { return m_invitations; }
    const std::optional<ServiceStatus>& status() const { return m_status; }
    // Set when the plans failed to load, until the next load().
    const std::optional<QString>& loadError() const { return m_loadError; }
    // Set when the last loadStatus() failed, until the next one.
    const std::optional<QString>& statusError() const { return m_statusError; }
    // Whether a load() has stored this session's cards, web payments and the rest: the catalogue
    // outlives a sign-out, so its presence says nothing about the new account.
    bool accountLoaded() const { return m_accountLoaded; }

    // What views store after loading these themselves.
    void setCards(QList<SavedCard> value);
    void setTeamsBilling(std::optional<TeamsBilling> value);
    void setInvitations(QList<TeamInvitation> value);
    void setStatus(std::optional<ServiceStatus> value);

    // The currency prices are shown and orders made in: that of an active subscription's billing,
    // else "NGN" for a user who prefers it, else "USD".
    QString currency() const;
    // The saved cards in that currency, default cards first, otherwise in stored order.
    QList<SavedCard> cards(const QString& currency) const;

    // Plans, add-ons, cards, web payments, Teams billing and invitations, asked for at once and
    // stored together. Never fails: a list that failed keeps its last value (the plans' failure
    // sets loadError), web payments and Teams billing become none.
    QCoro::Task<> load();
    // The first receipts page, or the page after the last one loaded; the facade's error is
    // rethrown and nothing changes.
    QCoro::Task<> loadInvoices(bool more);
    // Teams billing alone; none when it fails.
    QCoro::Task<> loadTeamsBilling();
    // The saved cards alone; a failure keeps them as they are.
    QCoro::Task<> reloadCards();
    // The pending invitations alone; a failure keeps them as they are and is silent.
    QCoro::Task<> reloadInvitations();
    // Saves the seats to pay for at renewal and keeps the Teams billing the service answers; the
    // failure reaches the caller.
    QCoro::Task<> saveSeats(qint64 seatsAtRenewal);

    // Each makes one facade call; on success the account is refreshed or a list reloaded (a
    // failed reload is ignored). A failure changes nothing here and reaches the caller.
    QCoro::Task<> changePlan(QString planCode, BillingInterval interval);
    QCoro::Task<> cancelSubscription(bool refund);
    QCoro::Task<> resumeSubscription();
    QCoro::Task<> cancelScheduledChange();
    QCoro::Task<> setRenewalMethod(QString method, std::optional<SavedCard> card);
    QCoro::Task<> removeCard(SavedCard card);
    QCoro::Task<> makeDefault(SavedCard card);
    QCoro::Task<> cancelTeamsPlan();
    QCoro::Task<> resumeTeamsPlan();
    QCoro::Task<> acceptInvitation(TeamInvitation invitation);
    QCoro::Task<> declineInvitation(TeamInvitation invitation);

    // The service status, stored on success; a failure keeps the last status and sets statusError.
    // Never throws.
    QCoro::Task<> loadStatus();
    // Removes the add-on, then refreshes the account; a refusal reaches the caller.
    QCoro::Task<> removeAddon(AddonCode code);
    // The receipt as a PDF document; the facade's error reaches the caller.
    QCoro::Task<QByteArray> downloadInvoice(QString invoiceId) const;

    // What a plan change would cost now; the facade's error reaches the caller.
    QCoro::Task<PlanChangePreview> previewPlanChange(QString planCode, BillingInterval interval) const;
    // Checkout: one facade call each, the facade's error reaching the caller. They store nothing
    // and outlive whatever started them.
    QCoro::Task<Checkout> createCheckout(CheckoutOrder order, std::optional<QString> savedCardId,
                                         bool saveCard) const;
    // Asks the service to settle the checkout when `confirm`, else only how it stands.
    QCoro::Task<Checkout> checkoutStatus(QString checkoutId, bool confirm) const;
    // The account's session as it is now, for settlePayment().
    SessionTicket session() const { return SessionTicket(this, m_account); }
    // After a payment: the account, then the saved cards, then Teams billing, each only while
    // that session lasts. Never throws.
    QCoro::Task<> settlePayment(SessionTicket session);

    // Forgets everything kept for the account; done when its session ends.
    void reset();

Q_SIGNALS:
    void plansChanged();
    void addonsChanged();
    void cardsChanged();
    void invoicesChanged();
    void invoicePagesChanged();
    void webPaymentsChanged();
    void teamsBillingChanged();
    void invitationsChanged();
    void statusChanged();
    void loadErrorChanged();
    void statusErrorChanged();

private:
    const BillingAPI& billingAPI() const;
    const TeamsAPI& teamsAPI() const;

    // Refreshes the account unless the session that started the action has ended.
    QCoro::Task<> refreshFor(SessionTicket session);
    QCoro::Task<> reloadCardsFor(SessionTicket session);
    QCoro::Task<> reloadInvitationsFor(SessionTicket session);

    void setPlans(QList<Plan> value);
    void setAddons(QList<Addon> value);
    void setInvoices(QList<Invoice> value);
    void setInvoicePages(InvoicePages value);
    void setWebPayments(std::optional<WebPayments> value);
    void setLoadError(std::optional<QString> value);
    void setStatusError(std::optional<QString> value);
    template <typename T> void assign(T& field, T value, void (BillingModel::*changed)());

    BillingHost& m_host;
    QList<Plan> m_plans;
    QList<Addon> m_addons;
    QList<SavedCard> m_cards;
    QList<Invoice> m_invoices;
    InvoicePages m_invoicePages;
    std::optional<WebPayments> m_webPayments;
    std::optional<TeamsBilling> m_teamsBilling;
    QList<TeamInvitation> m_invitations;
    std::optional<ServiceStatus> m_status;
    std::optional<QString> m_loadError;
    std::optional<QString> m_statusError;
    bool m_accountLoaded = false;

    // Bumped when a session ends; work that began under an older number stores nothing.
    qint64 m_account = 0;
};

} // namespace corvane
