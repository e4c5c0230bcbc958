#pragma once

#include "Screens/DedicatedIPs/DedicatedIPItem.h"
#include "Screens/IPClaim/IPClaimDecisions.h"
#include "Screens/KeyedListModel.h"
#include "Screens/ScreenModel.h"

#include "Billing/MacSheet.h"

#include <QHash>
#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class AppModel;
class Clock;
class ScreenClock;

// The health summary over the addresses.
struct DedicatedIPsSummary {
    StatusPillContent pill;
    // The address in use now, or "None".
    QString inUse;
    // "2 of 5".
    QString pinned;
    // "2 hours ago", or "Not checked yet".
    QString lastChecked;
    bool operator==(const DedicatedIPsSummary&) const = default;
};

// What the dedicated IPs page shows: the IP waiting for its place, the health summary, the
// addresses with one open at a time and their owner filter, the way to plans or a new address
// when there is none, and the residential offer; and its flows: connecting through an address,
// pinning it, releasing it (behind a step-up when the service asks) and switching a residential
// address to a shared IP and back.
class DedicatedIPsScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(std::optional<ClaimKind> claimKind READ claimKind NOTIFY claimKindChanged)
    Q_PROPERTY(bool hasIPs READ hasIPs NOTIFY hasIPsChanged)
    Q_PROPERTY(DedicatedIPsSummary summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY listTitleChanged)
    Q_PROPERTY(QList<OwnerChip> chips READ chips NOTIFY chipsChanged)
    Q_PROPERTY(std::optional<QString> emptyAction READ emptyAction NOTIFY emptyActionChanged)
    Q_PROPERTY(std::optional<ResidentialOfferTexts> residentialOffer READ residentialOffer NOTIFY
                   residentialOfferChanged)
    Q_PROPERTY(std::optional<QString> openID READ openID NOTIFY openIDChanged)
public:
    using Rows = KeyedListModel<DedicatedIPItem>;

    // `placesIPs`: the page can show the claim sheet, so it offers to place a waiting IP.
    DedicatedIPsScreen(AppModel& model, Clock& clock, bool placesIPs,
                       std::optional<QString> openID = std::nullopt, QObject* parent = nullptr);
    ~DedicatedIPsScreen() override;

    // The IP the account may place now, while the page can place it.
    std::optional<ClaimKind> claimKind() const { return m_claimKind; }
    bool hasIPs() const { return m_hasIPs; }
    DedicatedIPsSummary summary() const { return m_summary; }
    // "Addresses · 5".
    QString listTitle() const { return m_listTitle; }
    QList<OwnerChip> chips() const { return m_chips; }
    // The empty card's button, while the card shows: without addresses and without one to place.
    std::optional<QString> emptyAction() const { return m_emptyAction; }
    std::optional<ResidentialOfferTexts> residentialOffer() const { return m_residentialOffer; }
    std::optional<QString> openID() const { return m_openID; }

    // The addresses listed, by id: needing attention first, then pinned.
    Rows* rows() const { return m_rows; }
    ScreenClock* clock() const { return m_clock; }
    DedicatedIPRowState state(const QString& id) const { return m_states.value(id); }
    OwnerFilter filter() const { return m_filter; }

    // Opens a row, or closes the open one.
    void toggle(const QString& id);
    void setFilter(const OwnerFilter& filter);
    // Disconnects while the address is in use, else connects through it when it may.
    void connectOrDisconnect(const QString& id);
    void setPinned(const QString& id, bool pinned);
    void askToRelease(const QString& id, bool asking);
    // One release at a time per address; a step-up the service asks for is stepUpRequired().
    void release(const QString& id);
    // One request at a time per address, so that answers land in the order they were asked for.
    void setSharedFallback(const QString& id, bool on);
    // The empty card's, the residential offer's, a row's top-up and access buttons.
    void chooseEmptyAction();
    void chooseResidentialOffer();
    void topUp(const QString& id);
    void chooseAccess(const QString& id);

Q_SIGNALS:
    void claimKindChanged();
    void hasIPsChanged();
    void summaryChanged();
    void listTitleChanged();
    void chipsChanged();
    void emptyActionChanged();
    void residentialOfferChanged();
    void openIDChanged();
    // What only the page can show.
    void sheetRequested(const corvane::MacSheet& sheet);
    // The service wants the person to confirm who they are first; the confirmed release runs
    // through release() again.
    void stepUpRequired(const corvane::DedicatedIP& ip);

private:
    void update() override;
    std::optional<DedicatedIP> listed(const QString& id) const;
    DedicatedIPItem itemFor(const DedicatedIP& ip, const QSet<QString>& pinned, const QDateTime& now) const;
    QCoro::Task<> sendRelease(DedicatedIP ip);
    QCoro::Task<> sendFallback(DedicatedIP ip, bool on);

    AppModel& m_model;
    ScreenClock* m_clock;
    const bool m_placesIPs;
    Rows* m_rows;
    OwnerFilter m_filter = OwnerFilter::all();
    QHash<QString, DedicatedIPRowState> m_states;

    Q_OBJECT_BINDABLE_PROPERTY(DedicatedIPsScreen, std::optional<ClaimKind>, m_claimKind,
                               &DedicatedIPsScreen::claimKindChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DedicatedIPsScreen, bool, m_hasIPs, &DedicatedIPsScreen::hasIPsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DedicatedIPsScreen, DedicatedIPsSummary, m_summary,
                               &DedicatedIPsScreen::summaryChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DedicatedIPsScreen, QString, m_listTitle,
                               &DedicatedIPsScreen::listTitleChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DedicatedIPsScreen, QList<OwnerChip>, m_chips,
                               &DedicatedIPsScreen::chipsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DedicatedIPsScreen, std::optional<QString>, m_emptyAction,
                               &DedicatedIPsScreen::emptyActionChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DedicatedIPsScreen, std::optional<ResidentialOfferTexts>, m_residentialOffer,
                               &DedicatedIPsScreen::residentialOfferChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DedicatedIPsScreen, std::optional<QString>, m_openID,
                               &DedicatedIPsScreen::openIDChanged)
};

} // namespace corvane
