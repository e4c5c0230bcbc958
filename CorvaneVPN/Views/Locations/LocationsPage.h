#pragma once

#include "Screens/IPClaim/IPClaimDecisions.h"
#include "Screens/Locations/LocationsScreen.h"

#include <QHash>
#include <QWidget>

namespace corvane {

class Animation;
class BillingModel;
class ClaimIPNotice;
class LocationsDelegate;
class PageHeader;
class PlaceListView;
class ResidentialOfferSection;
class SearchField;
class Sheet;

// The locations page: the account's dedicated IPs, the smart location and the shared locations,
// with one search over both lists, owner chips for the dedicated IPs and, on the free tier, plan
// chips and the free locations. Its widgets are made once; every list of the page is one item view
// over the screen's lines, painted, so a search or a star only tells the view which lines came,
// went or changed. The arrows step between places and countries, Return picks or opens, Ctrl+D
// stars or unstars the current place.
class LocationsPage : public QWidget {
    Q_OBJECT
public:
    explicit LocationsPage(AppModel& model, QWidget* parent = nullptr);
    // With the billing model the claim sheet needs: the page then offers to place a waiting IP.
    LocationsPage(AppModel& model, BillingModel& billing, QWidget* parent = nullptr);
    ~LocationsPage() override;

    LocationsScreen& screen() { return m_screen; }
    // A search set from outside shows in the field.
    void setSearch(const QString& search);
    SearchField* searchField() const { return m_searchField; }
    void setFilter(const OwnerFilter& filter);
    void setPlanFilter(LocationFilter filter);
    const OwnerFilter& filter() const { return m_screen.choices().ownerFilter; }
    PlaceListView* list() const { return m_list; }
    // Where the line of that key ("sharedRow-fi-hel", "groupHeader-US") is in the list's viewport,
    // and one of its buttons ("place.action", "place.star", "list.toggle", "planChip-free"); empty
    // while there is none.
    QRect rowRect(const QString& key) const;
    QRect buttonRect(const QString& key, const QString& button) const;
    // How far a country's cities show: 0 closed, 1 open, between while they move.
    qreal citiesShown(const QString& countryCode) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LocationsPage(AppModel& model, BillingModel* billing, QWidget* parent);
    void act(const QString& key, const QString& button);
    void choose(const QModelIndex& index);
    bool starCurrent();
    void announceStar();
    void pick(const QString& key);
    void toggleCountry(const QString& countryCode);
    void showOffers();
    void openClaim(ClaimKind kind);

    AppModel& m_model;
    BillingModel* m_billing;
    LocationsScreen m_screen;
    PageHeader* m_header;
    SearchField* m_searchField;
    QList<ClaimIPNotice*> m_notices;
    PlaceListView* m_list;
    LocationsDelegate* m_delegate;
    ResidentialOfferSection* m_residential;
    Sheet* m_claimSheet;
    // Countries whose cities are moving, by code.
    QHash<QString, Animation*> m_turns;
    // The line starred by key, whose new state is told once its lines follow.
    QString m_starred;
};

} // namespace corvane
