/*
 * Turns a flat list of locations into what the lists show. Each location gets a speed grade from
 * its capacity and load, and one comparison, listOrder, drives both the sorted lists and the
 * choice of the best available location. Grouping partitions the list by country code, sorts
 * inside each group with that same comparison, then orders the groups by favourites and country
 * name. Filtering a group yields a smaller group or nothing. The functions keep no state between
 * calls and return new values, leaving the caller's lists as they were.
 */
#include "Models/LocationListPresentation.h"

#include "Locale/TextComparison.h"

#include <algorithm>

namespace corvane {

namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");

} // namespace

// ---- speed ---------------------------------------------------------------------------------

LocationSpeed::LocationSpeed(const Location& location) : m_grade(fast) {
    // The order of the tests sets the precedence: the fallback flag beats capacity, and a starting
    // or on-demand capacity beats load. A location that is on demand with low load is therefore
    // graded onRequest, not fast.
    if (location.limitedCapacity)
        m_grade = limited;
    else if (location.capacity == Location::Capacity::starting)
        m_grade = starting;
    else if (location.capacity == Location::Capacity::onDemand)
        m_grade = onRequest;
    else if (location.load == Location::Load::low)
        m_grade = fast;
    else if (location.load == Location::Load::medium)
        m_grade = busy;
    else
        m_grade = veryBusy;
}

QString LocationSpeed::label() const {
    switch (m_grade) {
    case fast:
        return QStringLiteral("Fast");
    case busy:
        return QStringLiteral("Busy");
    case veryBusy:
        return QStringLiteral("Very busy");
    case starting:
        return QStringLiteral("Starting\u2026");
    case onRequest:
        return QStringLiteral("On request");
    case limited:
        return QStringLiteral("Limited capacity");
    }
    return {};
}

bool LocationSpeed::anyOnRequest(const QList<Location>& locations) {
    // Goes through the grade rather than the capacity, so an on-demand location flagged as limited
    // does not count.
    return std::any_of(locations.begin(), locations.end(),
                       [](const Location& l) { return LocationSpeed(l) == onRequest; });
}

QString LocationSpeed::onRequestNote() {
    return QStringLiteral("On request: no server runs there until someone connects. Your first connect "
                          "starts one, which takes about a minute.");
}

// ---- order ---------------------------------------------------------------------------------

bool Location::listOrder(const Location& a, const Location& b) {
    // Enumerators compare by their declared position, so reordering them in the header changes
    // every list. Capacity decides first: a ready location under high load still comes before a
    // starting one under low load.
    if (a.capacity != b.capacity)
        return a.capacity < b.capacity;
    // Only online or not matters here; degraded and maintenance rank equally and fall through to
    // load.
    const bool aOnline = a.status == Status::online;
    const bool bOnline = b.status == Status::online;
    if (aOnline != bOnline)
        return aOnline;
    if (a.load != b.load)
        return a.load < b.load;
    // Two entries that tie on everything, city included, compare as equal, which leaves their
    // order to the caller's algorithm.
    return locale::localizedCompare(a.city, b.city) < 0;
}

QList<Location> Location::sortedForList(QList<Location> locations) {
    // Stability keeps tied locations in their incoming order, so the list does not shuffle between
    // calls.
    std::stable_sort(locations.begin(), locations.end(), &Location::listOrder);
    return locations;
}

std::optional<Location> Location::bestAvailable(const QList<Location>& locations) {
    // Points into the caller's list, which stays unchanged during the loop; only the winner is
    // copied, on return. A single pass suffices, and because listOrder is strict, a later tie
    // never replaces an earlier find.
    const Location* best = nullptr;
    for (const Location& location : locations)
        if (location.isAvailable() && (!best || listOrder(location, *best)))
            best = &location;
    if (!best)
        return std::nullopt;
    return *best;
}

// ---- filter --------------------------------------------------------------------------------

QString title(LocationFilter filter) {
    switch (filter) {
    case LocationFilter::all:
        return QStringLiteral("All");
    case LocationFilter::free:
        return QStringLiteral("Free");
    case LocationFilter::paid:
        return QStringLiteral("Paid");
    }
    return {};
}

bool matches(LocationFilter filter, const Location& location) {
    switch (filter) {
    case LocationFilter::all:
        return true;
    case LocationFilter::free:
        return location.freeTier;
    case LocationFilter::paid:
        return !location.freeTier;
    }
    return false;
}

// ---- groups --------------------------------------------------------------------------------

LocationGroup::LocationGroup(QString country, QString countryCode, QList<Location> locations)
    : country(std::move(country)), countryCode(std::move(countryCode)), locations(std::move(locations)) {}

LocationGroup::LocationGroup(const Location& location)
    : country(location.country), countryCode(location.countryCode), locations{location} {}

Location LocationGroup::firstLocation() const {
    return locations.isEmpty() ? Location{} : locations.first();
}

bool LocationGroup::contains(const std::optional<QString>& code) const {
    // The test of code comes first because an unset optional must not be dereferenced; no code
    // means no match.
    return code && std::any_of(locations.begin(), locations.end(),
                               [&](const Location& l) { return l.code == *code; });
}

QList<Location> LocationGroup::freeLocations() const {
    QList<Location> free;
    std::copy_if(locations.begin(), locations.end(), std::back_inserter(free),
                 [](const Location& l) { return l.freeTier; });
    return free;
}

std::optional<LocationGroup> LocationGroup::filtered(LocationFilter filter) const {
    QList<Location> kept;
    std::copy_if(locations.begin(), locations.end(), std::back_inserter(kept),
                 [filter](const Location& l) { return matches(filter, l); });
    // Returning nothing here keeps an empty group from reaching a list.
    if (kept.isEmpty())
        return std::nullopt;
    return LocationGroup(country, countryCode, std::move(kept));
}

bool LocationGroup::precedes(const LocationGroup& a, const LocationGroup& b,
                             const QSet<QString>& favourites) {
    const auto holdsFavourite = [&](const LocationGroup& g) {
        return std::any_of(g.locations.begin(), g.locations.end(),
                           [&](const Location& l) { return favourites.contains(l.code); });
    };
    // One favourite is enough, and having more of them does not move a group further up.
    const bool aFavourite = holdsFavourite(a);
    const bool bFavourite = holdsFavourite(b);
    if (aFavourite != bFavourite)
        return aFavourite;
    return locale::localizedCompare(a.country, b.country) < 0;
}

QList<LocationGroup> LocationGroup::grouped(const QList<Location>& locations,
                                            const QSet<QString>& favourites) {
    // Partitions in order of first appearance; each keeps its first location's country name.
    QList<LocationGroup> groups;
    // Holds positions in groups rather than pointers, since appending may move the elements.
    QHash<QString, qsizetype> indexByCode;
    for (const Location& location : locations) {
        const auto it = indexByCode.constFind(location.countryCode);
        if (it == indexByCode.constEnd()) {
            // The size before the append is the index the new group will get. For the codes NG,
            // DE, NG, the first two store 0 and 1, and the third location joins groups[0].
            indexByCode.insert(location.countryCode, groups.size());
            groups.append(LocationGroup(location));
        } else {
            groups[*it].locations.append(location);
        }
    }
    // Sorting waits until every location is placed, so each group is sorted once.
    for (LocationGroup& group : groups)
        group.locations = Location::sortedForList(std::move(group.locations));
    // Groups that tie on favourite and country name stay in order of first appearance.
    std::stable_sort(groups.begin(), groups.end(), [&](const LocationGroup& a, const LocationGroup& b) {
        return precedes(a, b, favourites);
    });
    return groups;
}

// ---- account summary -----------------------------------------------------------------------

QString AccountSummary::text(qint64 used, qint64 limit, bool active) {
    const QString plan = active ? QStringLiteral("Active plan") : QStringLiteral("No active plan");
    // A limit of zero or less drops the "of" form. So 2 used of 5 on an active plan gives "2 of 5
    // devices · Active plan", 1 used with no limit and no plan gives "1 device · No active plan",
    // and 0 used with no limit leaves the plan text alone.
    if (limit > 0)
        return QStringLiteral("%1 of %2 devices").arg(used).arg(limit) + kSeparator + plan;
    if (used > 0)
        return QString::number(used) + (used == 1 ? QStringLiteral(" device") : QStringLiteral(" devices")) +
               kSeparator + plan;
    return plan;
}

} // namespace corvane
