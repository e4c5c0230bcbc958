#pragma once

// How lists of locations are ordered, grouped, filtered and labelled, the same on every page.
// Location::listOrder, sortedForList and bestAvailable live here too (see Location.h).

#include "Models/Location.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace corvane {

// The speed grade of a location as the rows show it.
class LocationSpeed {
public:
    enum Grade { fast, busy, veryBusy, starting, onRequest, limited };

    constexpr LocationSpeed(Grade grade) : m_grade(grade) {}
    explicit LocationSpeed(const Location& location);

    constexpr Grade grade() const { return m_grade; }
    QString label() const;

    // Whether some location of the list is on request (started by the first connect).
    static bool anyOnRequest(const QList<Location>& locations);
    static QString onRequestNote();

    friend constexpr bool operator==(LocationSpeed a, LocationSpeed b) { return a.m_grade == b.m_grade; }

private:
    Grade m_grade;
};

inline size_t qHash(LocationSpeed speed, size_t seed = 0) {
    return hashValue(int(speed.grade()), seed);
}

// The filter chips of the locations page.
enum class LocationFilter { all, free, paid };

template <>
inline constexpr auto enumCases<LocationFilter> = std::to_array<EnumCase<LocationFilter>>({
    {LocationFilter::all, "all"},
    {LocationFilter::free, "free"},
    {LocationFilter::paid, "paid"},
});
template <> inline constexpr std::string_view enumName<LocationFilter> = "LocationFilter";

QString title(LocationFilter filter);
bool matches(LocationFilter filter, const Location& location);

// The locations of one country, shown as one row or one expandable row. Never empty when made by
// the operations below.
struct LocationGroup {
    QString country;
    QString countryCode; // the identity
    QList<Location> locations;

    LocationGroup() = default;
    LocationGroup(QString country, QString countryCode, QList<Location> locations);
    explicit LocationGroup(const Location& location);

    const QString& id() const { return countryCode; }
    // The first location; a default location for an empty group.
    Location firstLocation() const;
    bool hasMultipleLocations() const { return locations.size() > 1; }
    bool contains(const std::optional<QString>& code) const;
    QList<Location> freeLocations() const;
    // The group with only the admitted locations, or nothing when none is admitted.
    std::optional<LocationGroup> filtered(LocationFilter filter) const;

    // One group per country code, each sorted by list order; groups holding a favourite come
    // first, then by country name in the user's locale.
    static QList<LocationGroup> grouped(const QList<Location>& locations, const QSet<QString>& favourites);
    static bool precedes(const LocationGroup& a, const LocationGroup& b, const QSet<QString>& favourites);

    bool operator==(const LocationGroup&) const = default;
};

inline size_t qHash(const LocationGroup& g, size_t seed = 0) {
    return hashFields(seed, g.country, g.countryCode, g.locations);
}

// The account line of the menu bar: device use and plan state.
namespace AccountSummary {
QString text(qint64 used, qint64 limit, bool active);
}

} // namespace corvane
