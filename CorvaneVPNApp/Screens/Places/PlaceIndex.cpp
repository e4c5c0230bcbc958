/*
 * Keeps the connectable places sorted and ranked, so that searches and groupings pass plain
 * numbers around. refresh() has to run first and after model changes; it rebuilds everything or,
 * when only the favourites differ, just the order. A place number indexes m_order, which points
 * into m_entries, whose source points into m_source. matching() yields such numbers for groups(),
 * sortedForList() and locations(); they go stale once a refresh changes the order, so they must
 * not be kept across one.
 */
#include "Screens/Places/PlaceIndex.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"

#include "Locale/TextComparison.h"
#include "Locale/TextSearch.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <utility>

namespace corvane {

namespace {

// Ranks `count` things sorted by `before`: equal ranks for those of which neither comes first.
template <typename Before> std::vector<int> ranks(size_t count, Before before) {
    // Values 5, 3, 5 sort as items 1, 0, 2 and give the ranks 1, 0, 1: the two fives share a rank.
    // The result is indexed by item, not by sorted position.
    std::vector<int> sorted(count);
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(), before);
    std::vector<int> rank(count);
    int next = 0;
    for (size_t i = 0; i < count; ++i) {
        // The items are sorted already, so if the previous one does not come before this one, the
        // two are equal.
        if (i > 0 && before(sorted[i - 1], sorted[i]))
            ++next;
        rank[size_t(sorted[i])] = next;
    }
    return rank;
}

// Compares the names (city, ", ", country) of two places in plain string order without making them.
int compareNames(const Location& a, const Location& b) {
    static constexpr char16_t separator[] = u", ";
    const QStringView x[] = {a.city, separator, a.country};
    const QStringView y[] = {b.city, separator, b.country};
    size_t i = 0;
    size_t j = 0;
    qsizetype p = 0;
    qsizetype q = 0;
    for (;;) {
        // A loop rather than a single test, so that empty pieces are stepped over as well.
        while (i < 3 && p == x[i].size()) {
            ++i;
            p = 0;
        }
        while (j < 3 && q == y[j].size()) {
            ++j;
            q = 0;
        }
        // The name that ends first sorts first; when both end together the difference is 0.
        if (i == 3 || j == 3)
            return int(j == 3) - int(i == 3);
        // Compares the longest run that stays within one piece on both sides. For "Bern" and
        // "Bernau" the first four characters are equal, then ", " meets "au" and Bern comes first.
        const qsizetype length = std::min(x[i].size() - p, y[j].size() - q);
        if (const int order = x[i].mid(p, length).compare(y[j].mid(q, length)))
            return order;
        p += length;
        q += length;
    }
}

// "Berlin, Germany", and for a search with the country "Berlin, Germany Germany", into `text`,
// whose room is kept from place to place.
void searchedText(const Location& location, PlaceIndex::Searched searched, QString& text) {
    // clear() would give up the buffer; resizing to zero keeps it for the next place.
    text.resize(0);
    text += location.city;
    text += u", ";
    text += location.country;
    if (searched == PlaceIndex::Searched::nameAndCountry) {
        text += u' ';
        text += location.country;
    }
}

} // namespace

void PlaceIndex::refresh(const AppModel& model) {
    const ConnectableLocations connectable = model.connectableLocations();
    const bool free = model.isFree();
    const QLocale locale;
    // The held copy is checked for still being shared with the model's list, so places are not
    // compared one by one. If m_source were ever detached, each refresh would rebuild. m_built
    // forces the first build even when the other inputs equal their defaults.
    if (!m_built || !connectable.isSharedWith(m_source) || free != m_free || locale != m_locale) {
        m_source = connectable;
        m_free = free;
        m_locale = locale;
        m_built = true;
        // rebuild() reads m_source, and reorder() reads both the entries and m_favourites, so the
        // order of these steps matters.
        rebuild(model);
        m_favourites = model.preferences().favouriteLocations();
        reorder();
        return;
    }
    const QSet<QString>& favourites = model.preferences().favouriteLocations();
    // No rank depends on the favourites, so a change to them alone needs only a new order.
    if (favourites != m_favourites) {
        m_favourites = favourites;
        reorder();
    }
}

void PlaceIndex::rebuild(const AppModel& model) {
    std::vector<Entry> entries;
    entries.reserve(size_t(m_source.size()));
    // Read through a const view: a write access would detach the copy from the model's list.
    for (qsizetype i = 0; i < m_source.size(); ++i) {
        Entry entry;
        entry.source = int(i);
        // The lock is recorded here and stays as it is until the next rebuild.
        entry.locked = model.isLocked(std::as_const(m_source).at(i));
        entries.push_back(entry);
    }
    // By lock, then by name in plain string order; the favourites come in by reorder(). The places
    // are sorted by number and moved once.
    std::vector<int> byName(entries.size());
    std::iota(byName.begin(), byName.end(), 0);
    // Entries are still in source order here, so an entry number equals its source position until
    // they are moved below.
    std::stable_sort(byName.begin(), byName.end(), [this, &entries](int a, int b) {
        const Entry& x = entries[size_t(a)];
        const Entry& y = entries[size_t(b)];
        if (x.locked != y.locked)
            return !x.locked;
        return compareNames(m_source.at(x.source), m_source.at(y.source)) < 0;
    });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (int at : byName)
        sorted.push_back(entries[size_t(at)]);
    entries = std::move(sorted);

    // The list order compares cities by the locale and the group order countries: their keys are
    // made once, a country's once for all its places.
    std::vector<QCollatorSortKey> cities;
    cities.reserve(entries.size());
    for (const Entry& entry : entries)
        cities.push_back(locale::localizedSortKey(m_source.at(entry.source).city));
    // Capacity counts first, in the order of its enum, then online before the rest, then the
    // smaller load, then the city. At equal capacity an online place with load 20 comes before an
    // offline one with load 5.
    const std::vector<int> list = ranks(entries.size(), [&](int a, int b) {
        const Location& x = m_source.at(entries[size_t(a)].source);
        const Location& y = m_source.at(entries[size_t(b)].source);
        if (x.capacity != y.capacity)
            return x.capacity < y.capacity;
        const bool xOnline = x.status == Location::Status::online;
        const bool yOnline = y.status == Location::Status::online;
        if (xOnline != yOnline)
            return xOnline;
        if (x.load != y.load)
            return x.load < y.load;
        return cities[size_t(a)].compare(cities[size_t(b)]) < 0;
    });
    QHash<QString, int> countryOf;
    std::vector<QCollatorSortKey> countries;
    std::vector<int> countryIndex(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString& country = m_source.at(entries[i].source).country;
        auto found = countryOf.constFind(country);
        if (found == countryOf.constEnd()) {
            // The number of a new country is the size before its key is appended, which keeps the
            // map and the key list in step.
            found = countryOf.insert(country, int(countries.size()));
            countries.push_back(locale::localizedSortKey(country));
        }
        countryIndex[i] = *found;
    }
    // Ranks countries, not places; the loop below reaches a place's rank through countryIndex.
    const std::vector<int> country = ranks(countries.size(), [&](int a, int b) {
        return countries[size_t(a)].compare(countries[size_t(b)]) < 0;
    });
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].listRank = list[i];
        entries[i].countryRank = country[size_t(countryIndex[i])];
    }
    m_entries = std::move(entries);
}

void PlaceIndex::reorder() {
    // Sorted by lock and name, the places keep that order within the favourites and the others.
    m_order.resize(m_entries.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    // The flag is written for every entry, so a place that is no longer a favourite loses it.
    for (Entry& entry : m_entries)
        entry.favourite = m_favourites.contains(m_source.at(entry.source).code);
    // The sort must be stable to keep the name order. Open A, open favourite B and locked
    // favourite C come out as B, A, C: a favourite never passes the lock.
    std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) {
        const Entry& x = m_entries[size_t(a)];
        const Entry& y = m_entries[size_t(b)];
        if (x.locked != y.locked)
            return !x.locked;
        return x.favourite && !y.favourite;
    });
}

QList<int> PlaceIndex::matching(const QString& search, Searched searched) const {
    QList<int> kept;
    kept.reserve(size());
    if (search.isEmpty()) {
        for (int place = 0; place < size(); ++place)
            kept.append(place);
        return kept;
    }
    // The search is prepared once and used for all places.
    const locale::TextSearch text(search);
    QString searchedIn;
    for (int place = 0; place < size(); ++place) {
        searchedText(at(place), searched, searchedIn);
        if (text.foundIn(searchedIn))
            kept.append(place);
    }
    return kept;
}

QList<Location> PlaceIndex::locations(const QList<int>& places) const {
    QList<Location> out;
    out.reserve(places.size());
    for (int place : places)
        out.append(at(place));
    return out;
}

QList<Location> PlaceIndex::sortedForList(const QList<int>& places) const {
    // Sorts a copy of the numbers; places with equal ranks keep the order they were given in.
    QList<int> sorted = places;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](int a, int b) { return entry(a).listRank < entry(b).listRank; });
    return locations(sorted);
}

std::vector<PlaceIndex::Group> PlaceIndex::groups(const QList<int>& places) const {
    // A country's places in order of first appearance; the group keeps its first place's country name.
    std::vector<Group> groups;
    std::vector<bool> favourite;
    QHash<QString, int> groupOf;
    for (int place : places) {
        const QString& code = at(place).countryCode;
        auto found = groupOf.constFind(code);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(code, int(groups.size()));
            // groups and favourite grow together and share their index, which groupOf stores.
            groups.push_back({place, {}});
            favourite.push_back(false);
        }
        groups[size_t(*found)].places.append(place);
        if (entry(place).favourite)
            favourite[size_t(*found)] = true;
    }
    // Only places is sorted; first keeps pointing at the earliest place. Places 4 and 9 with list
    // ranks 7 and 2 give first 4 and places 9, 4.
    for (Group& group : groups)
        std::stable_sort(group.places.begin(), group.places.end(),
                         [this](int a, int b) { return entry(a).listRank < entry(b).listRank; });
    std::vector<int> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    // Group numbers are sorted instead of the groups, because favourite is indexed by the original
    // positions. One favourite place lifts its whole country above those without any.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (favourite[size_t(a)] != favourite[size_t(b)])
            return bool(favourite[size_t(a)]);
        return entry(groups[size_t(a)].first).countryRank < entry(groups[size_t(b)].first).countryRank;
    });
    std::vector<Group> ordered;
    ordered.reserve(groups.size());
    // Each number occurs once in order, so no group is moved from twice.
    for (int g : order)
        ordered.push_back(std::move(groups[size_t(g)]));
    return ordered;
}

LocationGroup PlaceIndex::group(const Group& group) const {
    // Names the group by first, since the sorted places may begin with another one.
    const Location& first = at(group.first);
    return LocationGroup(first.country, first.countryCode, locations(group.places));
}

QList<LocationGroup> PlaceIndex::grouped(const QList<int>& places) const {
    QList<LocationGroup> out;
    for (const Group& g : groups(places))
        out.append(group(g));
    return out;
}

} // namespace corvane
