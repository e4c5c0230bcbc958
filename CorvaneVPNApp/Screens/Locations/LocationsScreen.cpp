/*
 * Turns the model and the person's choices into the lines of the locations page, and picks back
 * into connections. The search, the filters and the opened countries and lists are kept in
 * m_choices; each change there calls updateNow, and update() computes every shown value anew from
 * the model, m_choices and the clock. pick() goes the other way: it finds a line by its key among
 * the rows last assigned and acts on what that line holds.
 */
#include "Screens/Locations/LocationsScreen.h"

#include "Screens/ScreenClock.h"

#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Support/Clock.h"

#include <algorithm>

namespace corvane {

namespace {

LocationsOffers offersOf(const AppModel& model, bool searching) {
    // Held in a local so that the begin and end given to any_of below come from one and the same
    // list.
    const QList<Location> places = model.locations();
    const QList<DedicatedIP>& ips = model.dedicatedIPs();
    LocationsOffers offers;
    offers.shown = !searching;
    offers.plusIPUnclaimed = model.plusIPUnclaimed();
    offers.addonAwaitingLocation = model.addonAwaitingLocation();
    offers.isFree = model.isFree();
    offers.accessActive = model.accessActive();
    offers.anyResidentialPlace = std::any_of(places.begin(), places.end(),
                                             [](const Location& l) { return l.residential.has_value(); });
    offers.holdsResidentialIP = std::any_of(ips.begin(), ips.end(), [](const DedicatedIP& ip) {
        return ip.kind == DedicatedIP::Kind::residential;
    });
    offers.holdsDedicatedIP = !ips.isEmpty();
    offers.canBuyDedicatedIP = model.canBuyDedicatedIP();
    return offers;
}

} // namespace

LocationsScreen::LocationsScreen(AppModel& model, QObject* parent)
    : LocationsScreen(model, systemClock(), parent) {}

LocationsScreen::LocationsScreen(AppModel& model, Clock& clock, QObject* parent)
    : PlaceListScreen(model, clock, parent) {
    // Called here and not left to the base constructor: while PlaceListScreen is being built, a
    // virtual call can't reach this class's update(), and m_choices and m_rows don't exist yet.
    updateNow();
}

LocationsScreen::~LocationsScreen() = default;

void LocationsScreen::setSearch(const QString& search) {
    if (m_choices.search == search)
        return;
    m_choices.search = search;
    updateNow();
}

void LocationsScreen::setOwnerFilter(const OwnerFilter& filter) {
    if (m_choices.ownerFilter == filter)
        return;
    m_choices.ownerFilter = filter;
    updateNow();
}

void LocationsScreen::setPlanFilter(LocationFilter filter) {
    if (m_choices.planFilter == filter)
        return;
    m_choices.planFilter = filter;
    updateNow();
}

void LocationsScreen::toggleCountry(const QString& countryCode) {
    // QSet::remove tells whether the code was in the set, so one call both tests and closes: with
    // DE open, toggling DE removes it, and toggling DE again finds nothing to remove and inserts
    // it.
    if (!m_choices.openCountries.remove(countryCode))
        m_choices.openCountries.insert(countryCode);
    updateNow();
}

void LocationsScreen::toggleList(const QString& key) {
    if (!m_choices.expandedLists.remove(key))
        m_choices.expandedLists.insert(key);
    updateNow();
}

// Favourites are kept in the preferences, not in m_choices, so the whole changed set is written
// back there and updateNow isn't called from here.
void LocationsScreen::toggleFavourite(const QString& locationCode) {
    QSet<QString> favourites = m_model.preferences().favouriteLocations();
    if (!favourites.remove(locationCode))
        favourites.insert(locationCode);
    m_model.preferences().setFavouriteLocations(favourites);
}

PlacePick LocationsScreen::pick(const QString& key) {
    const auto row = m_rows.rowOf(key);
    if (row && m_rows.at(*row).kind == LocationsItem::Kind::smart) {
        const LocationsSmart& smart = m_rows.at(*row).smart;
        // A selected smart card can still be picked while disconnected or failed, which tries
        // again; one that isn't selected connects whatever its link says.
        if (smart.selected && (smart.link == PlaceLink::connecting || smart.link == PlaceLink::connected ||
                               smart.link == PlaceLink::reconnecting))
            return PlacePick::nothing;
        m_model.connect(ConnectTarget::smart());
        return PlacePick::connecting;
    }
    if (!row || m_rows.at(*row).kind != LocationsItem::Kind::place)
        return PlacePick::nothing;
    // A copy, not a reference into m_rows: connecting changes the model, and the rows may be
    // assigned anew while the target is still in use.
    const LocationsPlace place = m_rows.at(*row).place;
    if (place.active || !place.actionEnabled)
        return PlacePick::nothing;
    // The lock is asked of the model, which may have changed since the line was made.
    if (m_model.isLocked(place.target))
        return PlacePick::plans;
    m_model.connect(place.target);
    return PlacePick::connecting;
}

void LocationsScreen::update() {
    m_subtitle = locationsHeaderSubtitle(m_model);
    m_showsSearch = locationsShowSearch(m_model);
    m_searchPrompt = locationsSearchPrompt(m_model);
    m_offers = offersOf(m_model, !m_choices.search.isEmpty());
    // Must come before locationsItems, which reads the places from this index and expects it
    // refreshed.
    m_places.refresh(m_model);
    m_rows.assign(locationsItems(m_model, m_places, m_choices, m_clock->now()));
}

} // namespace corvane
