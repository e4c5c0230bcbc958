#pragma once

#include "Screens/Locations/LocationsRows.h"
#include "Screens/Places/PlaceListScreen.h"

#include "Billing/AddonCode.h"

#include <QProperty>
#include <QString>

#include <optional>

namespace corvane {

class Clock;

// What the offers around the lists depend on: they show only without a search.
struct LocationsOffers {
    bool shown = false;
    bool plusIPUnclaimed = false;
    std::optional<AddonCode> addonAwaitingLocation;
    bool isFree = false;
    bool accessActive = false;
    bool anyResidentialPlace = false;
    bool holdsResidentialIP = false;
    bool holdsDedicatedIP = false;
    bool canBuyDedicatedIP = false;
    bool operator==(const LocationsOffers&) const = default;
};

// What picking a place did.
enum class PlacePick { nothing, plans, connecting };

// What the locations page shows: its subtitle, the search box, the lines of its lists (dedicated
// IPs, the smart location, the shared locations and, on the free tier, the free ones) and what the
// offers around them depend on; and what the person does there: search, filter, open a country or
// a list, star a favourite, pick a place.
class LocationsScreen : public PlaceListScreen {
    Q_OBJECT
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY showsSearchChanged)
    Q_PROPERTY(QString searchPrompt READ searchPrompt NOTIFY searchPromptChanged)
    Q_PROPERTY(LocationsOffers offers READ offers NOTIFY offersChanged)
public:
    LocationsScreen(AppModel& model, Clock& clock, QObject* parent = nullptr);
    explicit LocationsScreen(AppModel& model, QObject* parent = nullptr);
    ~LocationsScreen() override;

    QString subtitle() const { return m_subtitle; }
    bool showsSearch() const { return m_showsSearch; }
    QString searchPrompt() const { return m_searchPrompt; }
    LocationsOffers offers() const { return m_offers; }

    LocationsRows* rows() { return &m_rows; }
    const LocationsRows* rows() const { return &m_rows; }
    const LocationsChoices& choices() const { return m_choices; }

    // Each change shows at once, so the key just typed shows its results.
    void setSearch(const QString& search);
    void setOwnerFilter(const OwnerFilter& filter);
    void setPlanFilter(LocationFilter filter);
    // Opens or closes a country's cities.
    void toggleCountry(const QString& countryCode);
    // Shows every row of the list of that caption, or its first ones again.
    void toggleList(const QString& key);
    void toggleFavourite(const QString& locationCode);
    // Connects to the place of the line `key`, unless it is locked (the plans are the answer), in
    // use already or can't carry traffic.
    PlacePick pick(const QString& key);

Q_SIGNALS:
    void subtitleChanged();
    void showsSearchChanged();
    void searchPromptChanged();
    void offersChanged();

private:
    void update() override;

    LocationsChoices m_choices;
    LocationsRows m_rows;
    Q_OBJECT_BINDABLE_PROPERTY(LocationsScreen, QString, m_subtitle, &LocationsScreen::subtitleChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LocationsScreen, bool, m_showsSearch, &LocationsScreen::showsSearchChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LocationsScreen, QString, m_searchPrompt,
                               &LocationsScreen::searchPromptChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LocationsScreen, LocationsOffers, m_offers, &LocationsScreen::offersChanged)
};

} // namespace corvane
