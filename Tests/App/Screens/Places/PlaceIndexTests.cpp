#include "../../../Core/Locale/ScopedLocale.h"

#include "Screens/Places/PlaceIndex.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"

#include "Locale/TextComparison.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvane;
using corvane::test::ScopedLocale;

namespace {

Location place(const QString& code, const QString& countryCode, const QString& country, const QString& city) {
    Location location;
    location.code = code;
    location.countryCode = countryCode;
    location.country = country;
    location.city = city;
    location.capacity = Location::Capacity::ready;
    return location;
}

// Places that the orders find hard to tell apart: cities equal but for case and accents, one city
// in two countries, one country code under two names, two codes under one name, names of which one
// begins the other (a city, a country), places that can't take connections, every capacity, status
// and load, free and paid.
QList<Location> awkwardPlaces() {
    QList<Location> places = {
        place("se-a", "SE", "Sweden", "Ängelholm"),     place("se-b", "SE", "Sweden", "Zagreb"),
        place("se-c", "SE", "Sverige", "angelholm"),    place("hr-a", "HR", "Croatia", "Zagreb"),
        place("hr-b", "HR", "Croatia", "zagreb"),       place("us-a", "US", "United States", "New York"),
        place("us-b", "US", "United States", "Newark"), place("us-c", "US", "United States", "New York"),
        place("xa-a", "XA", "Atlantis", "Lagos"),       place("xb-a", "XB", "Atlantis", "Lagos"),
        place("ng-a", "NG", "Nigeria", "Lagos"),        place("ch-a", "CH", "Switzerland", "Zürich"),
        place("ch-b", "CH", "Switzerland", "Zurich"),   place("ch-c", "CH", "Switzerland", "Bern"),
        place("ar-a", "AR", "Argentina", "Córdoba"),    place("zm-a", "ZM", "Zambia", "Lusaka"),
        place("us-d", "US", "United States", "New"),    place("xc-a", "XC", "Atlantis Minor", "Lagos"),
    };
    const Location::Capacity capacities[] = {Location::Capacity::ready, Location::Capacity::starting,
                                             Location::Capacity::onDemand, Location::Capacity::ready};
    for (int i = 0; i < places.size(); ++i) {
        places[i].capacity = capacities[i % 4];
        places[i].load = Location::Load(i % 3);
        places[i].status = i % 5 == 0 ? Location::Status::degraded : Location::Status::online;
        places[i].freeTier = i % 3 == 0;
    }
    places[13].capacity = Location::Capacity::unavailable;
    places[14].status = Location::Status::maintenance;
    return places;
}

QStringList codes(const QList<Location>& locations) {
    QStringList out;
    for (const Location& location : locations)
        out.append(location.code);
    return out;
}

QStringList codes(const QList<LocationGroup>& groups) {
    QStringList out;
    for (const LocationGroup& group : groups)
        out.append(group.country + QLatin1Char(':') + codes(group.locations).join(QLatin1Char(',')));
    return out;
}

// What the lists showed before the index, worked out from the fetched places each time: the
// connectable ones (free ones first on the free tier) matching the search, open before locked, then
// favourites, then by name.
QList<Location> expectedMatching(const AppModel& model, const QString& search, bool withCountry) {
    QList<Location> free;
    QList<Location> others;
    for (Location location : model.fetchedLocations()) {
        if (model.isFree())
            location = location.forFreeTier();
        if (location.isAvailable())
            (model.isFree() && location.freeTier ? free : others).append(location);
    }
    QList<Location> kept;
    for (const Location& location : free + others) {
        const QString text = withCountry ? location.displayName() + QLatin1Char(' ') + location.country
                                         : location.displayName();
        if (locale::localizedContains(text, search))
            kept.append(location);
    }
    const QSet<QString>& favourites = model.preferences().favouriteLocations();
    std::stable_sort(kept.begin(), kept.end(), [&](const Location& a, const Location& b) {
        if (model.isLocked(a) != model.isLocked(b))
            return !model.isLocked(a);
        if (favourites.contains(a.code) != favourites.contains(b.code))
            return favourites.contains(a.code);
        return a.displayName() < b.displayName();
    });
    return kept;
}

} // namespace

// One index follows the model through changes of places, tier, favourites and locale, and at each
// step matches, groups and sorts as the list operations do on the places it names.
TEST(PlaceIndexTest, AgreesWithTheListOperationsThroughEveryChange) {
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    auto model = AppModel::preview();
    PlaceIndex index;
    const QList<std::function<void()>> steps = {
        [&] { model->setFetchedLocations(awkwardPlaces()); },
        [&] {
            model->preferences().setFavouriteLocations({"zm-a", "us-c"});
        },
        [&] { model->simulateFreeTier(true, 0.1); },
        [&] {
            model->preferences().setFavouriteLocations({"se-c", "hr-b", "gone"});
        },
        // Swedish sorts Ä after Z: the cities' and countries' ranks are made again.
        [&] { QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); },
        [&] {
            QList<Location> places = awkwardPlaces();
            places.removeAt(0);
            places.append(place("se-z", "SE", "Sweden", "Åre"));
            model->setFetchedLocations(places);
        },
        [&] { model->simulateFreeTier(false, 0); },
    };
    const QStringList searches = {"", "a", "ZAGREB", "zur", "new york", "atlantis", "sweden", "nothing"};
    int step = 0;
    for (const auto& change : steps) {
        change();
        index.refresh(*model);
        const QSet<QString> favourites = model->preferences().favouriteLocations();
        for (const QString& search : searches) {
            for (const bool withCountry : {false, true}) {
                SCOPED_TRACE(QStringLiteral("step %1, \"%2\"%3")
                                 .arg(step)
                                 .arg(search, withCountry ? " with the country" : "")
                                 .toStdString());
                const QList<Location> expected = expectedMatching(*model, search, withCountry);
                const QList<int> matching = index.matching(
                    search, withCountry ? PlaceIndex::Searched::nameAndCountry : PlaceIndex::Searched::name);
                EXPECT_EQ(codes(index.locations(matching)), codes(expected));
                EXPECT_EQ(index.locations(matching), expected);
                EXPECT_EQ(codes(index.grouped(matching)),
                          codes(LocationGroup::grouped(expected, favourites)));
                EXPECT_EQ(index.grouped(matching), LocationGroup::grouped(expected, favourites));
                EXPECT_EQ(codes(index.sortedForList(matching)), codes(Location::sortedForList(expected)));
            }
        }
        ++step;
    }
}
