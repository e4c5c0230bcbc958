#pragma once

#include "Screens/Billing/BillingDecisions.h"
#include "Screens/ScreenModel.h"

#include "Billing/AddonCode.h"
#include "Billing/MacSheet.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;
class BillingModel;
class SheetActions;

// The plan section: the card of a billed plan with the way it renews, or the invitation to see
// the plans.
struct BilledPlanShown {
    bool billed = false;
    QString noPlan;
    PlanCard card;
    // Billed through an app store: managed there, so no actions here.
    bool storeBilled = false;
    PlanActions actions;
    QList<RenewalChoice> renewal;
    QString renewalChosen;
    bool operator==(const BilledPlanShown&) const = default;
};

struct AddonShown {
    QString id;
    AddonCode code = AddonCode::extraIP;
    QString title;
    QString summary;
    AddonButtons buttons;
    bool operator==(const AddonShown&) const = default;
};

struct TeamsShown {
    std::optional<QString> price;
    QString dateKey;
    QString date;
    QString seats;
    SeatsRange range;
    bool showsSave = false;
    bool endsAtPeriodEnd = false;
    bool operator==(const TeamsShown&) const = default;
};

struct CardShown {
    QString id;
    QString label;
    QString detail;
    bool isDefault = false;
    bool operator==(const CardShown&) const = default;
};

struct ReceiptShown {
    QString id;
    QString title;
    QString detail;
    std::optional<QString> mark;
    QString total;
    QString fileName;
    bool operator==(const ReceiptShown&) const = default;
};

// A question the sheet asks before a change: its words and the choices that answer yes, in order.
struct BillingQuestion {
    QString title;
    QString message;
    QStringList choices;
    bool operator==(const BillingQuestion&) const = default;
};

// What the billing sheet shows: the plan and how it renews, the add-ons, the Teams plan and its
// seats, the saved cards and the receipts; and its flows. Every change runs as one of the sheet's
// actions: busy while any runs, its failure the sheet's message; an action the service has taken
// runs to its end when the sheet has gone.
class BillingScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(BilledPlanShown plan READ plan NOTIFY planChanged)
    Q_PROPERTY(QList<AddonShown> addons READ addons NOTIFY addonsChanged)
    Q_PROPERTY(bool addonsEnabled READ addonsEnabled NOTIFY addonsEnabledChanged)
    Q_PROPERTY(std::optional<TeamsShown> teams READ teams NOTIFY teamsChanged)
    Q_PROPERTY(qint64 seatsAtRenewal READ seatsAtRenewal NOTIFY seatsAtRenewalChanged)
    Q_PROPERTY(QList<CardShown> cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(QList<ReceiptShown> receipts READ receipts NOTIFY receiptsChanged)
    Q_PROPERTY(bool moreReceipts READ moreReceipts NOTIFY moreReceiptsChanged)
    Q_PROPERTY(std::optional<QString> savedReceipt READ savedReceipt NOTIFY savedReceiptChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(std::optional<QString> message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
public:
    BillingScreen(AppModel& model, BillingModel& billing, QObject* parent = nullptr);
    ~BillingScreen() override;

    BilledPlanShown plan() const { return m_plan; }
    // Only while an active plan billed on the web offers some.
    QList<AddonShown> addons() const { return m_addons; }
    bool addonsEnabled() const { return m_addonsEnabled; }
    std::optional<TeamsShown> teams() const { return m_teams; }
    // The seats the editor shows: the stored ones once loaded, until the person steps.
    qint64 seatsAtRenewal() const { return m_seatsAtRenewal; }
    QList<CardShown> cards() const { return m_cards; }
    QList<ReceiptShown> receipts() const { return m_receipts; }
    bool moreReceipts() const { return m_moreReceipts; }
    // Where the last receipt saved from this sheet went; none once another save starts.
    std::optional<QString> savedReceipt() const { return m_savedReceipt; }
    bool busy() const { return m_busy; }
    std::optional<QString> message() const { return m_message; }
    bool loaded() const { return m_loaded; }

    SheetActions& actions() const { return *m_actions; }

    // ---- the plan
    void seePlans();
    void payEarly();
    void keepCurrentPlan();
    void resumePlan();
    // With a refund first when one is offered, then at the period's end.
    BillingQuestion planCancellation() const;
    void cancelPlan(bool refund);
    // A renewal choice by its tag.
    void renewWith(const QString& tag);
    // ---- add-ons and the Teams plan
    void addAddon(AddonCode code);
    void removeAddon(AddonCode code);
    void stepSeats(qint64 seats);
    void saveSeats();
    void addSeats();
    BillingQuestion teamsCancellation() const;
    void cancelTeamsPlan();
    void resumeTeamsPlan();
    // ---- cards and receipts
    void makeDefault(const QString& cardID);
    BillingQuestion cardRemoval(const QString& cardID) const;
    void removeCard(const QString& cardID);
    // Downloads the receipt to the path the person chose.
    void saveReceipt(const QString& invoiceID, const QString& path);
    // The next page of receipts, loaded silently.
    void showMoreReceipts();

Q_SIGNALS:
    void planChanged();
    void addonsChanged();
    void addonsEnabledChanged();
    void teamsChanged();
    void seatsAtRenewalChanged();
    void cardsChanged();
    void receiptsChanged();
    void moreReceiptsChanged();
    void savedReceiptChanged();
    void busyChanged();
    void messageChanged();
    void loadedChanged();
    // Another application-wide sheet, through the window's router; `closesThis` closes this one
    // first.
    void sheetRequested(const MacSheet& sheet, bool closesThis);

private:
    void update() override;
    QCoro::Task<> load();
    QCoro::Task<> downloadReceipt(QString invoiceID, QString path);
    std::optional<SavedCard> card(const QString& id) const;
    // The currency orders are made in: the plan's, else the account's.
    QString orderCurrency() const;

    AppModel& m_model;
    BillingModel& m_billing;
    SheetActions* m_actions;
    // The stored seats the editor last took.
    std::optional<qint64> m_storedSeats;

    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, BilledPlanShown, m_plan, &BillingScreen::planChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, QList<AddonShown>, m_addons, &BillingScreen::addonsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, bool, m_addonsEnabled, &BillingScreen::addonsEnabledChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, std::optional<TeamsShown>, m_teams,
                               &BillingScreen::teamsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, qint64, m_seatsAtRenewal, &BillingScreen::seatsAtRenewalChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, QList<CardShown>, m_cards, &BillingScreen::cardsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, QList<ReceiptShown>, m_receipts,
                               &BillingScreen::receiptsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, bool, m_moreReceipts, &BillingScreen::moreReceiptsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, std::optional<QString>, m_savedReceipt,
                               &BillingScreen::savedReceiptChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, bool, m_busy, &BillingScreen::busyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, std::optional<QString>, m_message,
                               &BillingScreen::messageChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BillingScreen, bool, m_loaded, &BillingScreen::loadedChanged)
};

} // namespace corvane
