#pragma once

#include "Views/Locations/LocationsDecisions.h"

#include <QSet>
#include <QWidget>

namespace corvane {

class BillingModel;
class ContentSlot;
class ExpandableList;
class PageColumn;
class PageReads;
class SearchField;

// The locations page: the account's dedicated IPs, the smart location and the shared locations,
// with one search over both lists, owner chips for the dedicated IPs and, on the free tier, plan
// chips for the shared locations.
class LocationsPage : public QWidget {
    Q_OBJECT
public:
    explicit LocationsPage(AppModel& model, QWidget* parent = nullptr);
    // With the billing model the claim sheet needs: the page then offers to place a waiting IP.
    LocationsPage(AppModel& model, BillingModel& billing, QWidget* parent = nullptr);

    void setSearch(const QString& search);
    SearchField* searchField() const { return m_searchField; }
    void setFilter(const OwnerFilter& filter);
    void setPlanFilter(LocationFilter filter);
    const OwnerFilter& filter() const { return m_filter; }

private:
    LocationsPage(AppModel& model, BillingModel* billing, QWidget* parent);
    void scheduleRebuild();
    void rebuild();
    QWidget* freeLists(const QList<Location>& matching);
    QWidget* paidLists(const QList<Location>& matching);
    QWidget* groupRows(const LocationGroup& group, bool forceOpen);
    // Keeps what the person opened across a rebuild.
    ExpandableList* keepExpansion(ExpandableList* list);

    AppModel& m_model;
    BillingModel* m_billing;
    QString m_search;
    OwnerFilter m_filter = OwnerFilter::all();
    LocationFilter m_planFilter = LocationFilter::all;
    QSet<QString> m_expandedGroups;
    QSet<QString> m_expandedLists;
    PageColumn* m_column;
    ContentSlot* m_header;
    // Lives as long as the page, so that typing keeps its focus and caret through every rebuild.
    SearchField* m_searchField;
    ContentSlot* m_body;
    PageReads* m_reads = nullptr;
};

} // namespace corvane
