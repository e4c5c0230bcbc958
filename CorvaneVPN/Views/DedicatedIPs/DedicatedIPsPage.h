#pragma once

#include "Views/DedicatedIPs/DedicatedIPDecisions.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <optional>

namespace corvane {

class BillingModel;
class PageColumn;
class PageReads;
class PageSheet;

// What a row keeps while the page lives; rows are drawn afresh from it on every change.
struct DedicatedIPRowState {
    bool confirmingRelease = false;
    bool releasing = false;
    std::optional<QString> releaseError;
    bool fallbackBusy = false;
    std::optional<QString> fallbackError;
};

// The dedicated IPs page: a health summary, the addresses with one row open at a time (connect,
// copy, health, who may use it, pin, release, and a residential address's provider and data),
// and a way to plans or a new address when there is none.
class DedicatedIPsPage : public QWidget {
    Q_OBJECT
public:
    explicit DedicatedIPsPage(AppModel& model, std::optional<QString> openID = std::nullopt,
                              QWidget* parent = nullptr);
    // With the billing model the claim sheet needs: the page then offers to place a waiting IP.
    DedicatedIPsPage(AppModel& model, BillingModel& billing, std::optional<QString> openID = std::nullopt,
                     QWidget* parent = nullptr);

    void toggle(const QString& id);
    void setFilter(const OwnerFilter& filter);
    std::optional<QString> openID() const { return m_openID; }
    const DedicatedIPRowState state(const QString& id) const { return m_rows.value(id); }
    // Where the step-up before a release shows.
    PageSheet* stepUpSheet() const { return m_stepUpSheet; }

    // Row actions.
    void connectOrDisconnect(const DedicatedIP& ip);
    void askToRelease(const QString& id, bool asking);
    void release(const DedicatedIP& ip);
    void setSharedFallback(const DedicatedIP& ip, bool on);
    void setPinned(const QString& id, bool pinned);

    // Ends of the requests; the page may be gone by then.
    void releaseEnded(const QString& id, std::optional<QString> error, bool stepUp);
    void fallbackEnded(const QString& id, bool failed);

Q_SIGNALS:
    // The service wants the person to confirm who they are before releasing; the confirmed
    // release runs through release() again.
    void stepUpRequired(const corvane::DedicatedIP& ip);

private:
    DedicatedIPsPage(AppModel& model, BillingModel* billing, std::optional<QString> openID, QWidget* parent);
    void presentStepUp(const DedicatedIP& ip);
    void scheduleRebuild();
    void rebuild();
    QWidget* summaryCard();
    QWidget* emptyCard();

    AppModel& m_model;
    BillingModel* m_billing;
    PageSheet* m_stepUpSheet;
    OwnerFilter m_filter = OwnerFilter::all();
    std::optional<QString> m_openID;
    QHash<QString, DedicatedIPRowState> m_rows;
    QSet<QString> m_expandedLists;
    PageColumn* m_column;
    QWidget* m_body = nullptr;
    PageReads* m_reads = nullptr;
};

} // namespace corvane
