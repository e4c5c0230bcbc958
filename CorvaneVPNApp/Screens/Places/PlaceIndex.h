#pragma once

#include "Model/ConnectableLocations.h"
#include "Models/LocationListPresentation.h"

#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>

#include <vector>

namespace corvane {

class AppModel;

// The connectable places in the order both place lists give them (open before locked, then
// favourites, then by name), with what their searches and groupings compare worked out once. While
// the places, the tier, the favourites and the locale stay, a refresh costs nothing, a search is
// one pass over prepared texts and a grouping compares numbers. A place is named by its number in
// the order.
class PlaceIndex {
public:
    // What a search looks in: the name ("Berlin, Germany"), or the name and then the country.
    enum class Searched { name, nameAndCountry };

    // Brings the index up to date with the model.
    void refresh(const AppModel& model);

    int size() const { return int(m_order.size()); }
    const Location& at(int place) const { return m_source.at(entry(place).source); }
    // The places in order whose text contains `search`; every place for an empty search.
    QList<int> matching(const QString& search, Searched searched) const;
    QList<Location> locations(const QList<int>& places) const;
    // A country's places, in list order, with the place that names it (its first in the order).
    struct Group {
        int first = 0;
        QList<int> places;
    };
    // The groups of grouped(places), in its order, before their places are made locations: a list
    // that shows a few of many countries makes only those.
    std::vector<Group> groups(const QList<int>& places) const;
    LocationGroup group(const Group& group) const;
    // What LocationGroup::grouped(locations(places), favourites) gives, and
    // Location::sortedForList(locations(places)).
    QList<LocationGroup> grouped(const QList<int>& places) const;
    QList<Location> sortedForList(const QList<int>& places) const;

private:
    // Numbers only: the texts a search reads are the place's own, put together as it runs.
    struct Entry {
        // The place's position in the model's list, which the index holds.
        int source = 0;
        // Places that an order does not tell apart share a rank.
        int listRank = 0;
        int countryRank = 0;
        bool locked = false;
        bool favourite = false;
    };
    const Entry& entry(int place) const { return m_entries[size_t(m_order[size_t(place)])]; }
    void rebuild(const AppModel& model);
    void reorder();

    bool m_built = false;
    ConnectableLocations m_source;
    bool m_free = false;
    QLocale m_locale;
    QSet<QString> m_favourites;
    // By lock, then by name.
    std::vector<Entry> m_entries;
    // Positions in m_entries: favourites first within each lock.
    std::vector<int> m_order;
};

} // namespace corvane
