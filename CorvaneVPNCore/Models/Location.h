#pragma once

#include "Coding/Json.h"
#include "Models/ResidentialOffer.h"
#include "Support/ValueHash.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// The endpoint that answers latency probes for a location.
struct LocationProbe {
    QString host;
    quint16 port = 0; // UDP

    bool operator==(const LocationProbe&) const = default;
};

// One exit location of the service with the live state the service reports for it. Identified
// by `code`; equality covers the live state too, so two fetches of one place may differ.
struct Location {
    enum class Status { online, degraded, maintenance };
    enum class Load { low, medium, high };                          // case order is list order
    enum class Capacity { ready, starting, onDemand, unavailable }; // case order is list order

    QString code;
    QString country;
    QString countryCode; // lists group by it
    QString city;
    Status status = Status::online;
    Load load = Load::low;
    Capacity capacity = Capacity::ready; // paid access; the free-tier view puts freeCapacity here
    bool supportsDedicated = false;
    bool freeTier = false;
    std::optional<Capacity> freeCapacity;
    bool limitedCapacity = false; // served from free-tier servers as a fallback
    std::optional<LocationProbe> probe;
    qint64 distanceRank = 1; // lower is nearer
    std::optional<ResidentialOffer> residential;

    const QString& id() const { return code; }
    QString displayName() const; // "Lagos, Nigeria"
    QString shortName() const;   // "Lagos, NG"
    bool isAvailable() const;

    // The free-tier view: the free pool's capacity in place of the paid one, no fallback flag.
    Location forFreeTier() const;
    // This entry with its capacity taken from a freshly warmed copy of the same location.
    Location updatingCapacity(const Location& warmed, bool freeTier) const;
    // The list with every entry of the given code updated as above; other entries unchanged.
    static QList<Location> updatingCapacity(const QList<Location>& list, const QString& code,
                                            const Location& warmed, bool freeTier);

    // List presentation (LocationListPresentation.cpp).
    // Whether a comes before b in every location list.
    static bool listOrder(const Location& a, const Location& b);
    // A stable sort by listOrder.
    static QList<Location> sortedForList(QList<Location> locations);
    // The first available location in list order; the earliest of equally good ones.
    static std::optional<Location> bestAvailable(const QList<Location>& locations);

    bool operator==(const Location&) const = default;
};

inline size_t qHash(const LocationProbe& p, size_t seed = 0) {
    return hashFields(seed, p.host, p.port);
}

inline size_t qHash(const Location& l, size_t seed = 0) {
    return hashFields(seed, l.code, l.country, l.countryCode, l.city, l.status, l.load, l.capacity,
                      l.supportsDedicated, l.freeTier, l.freeCapacity, l.limitedCapacity, l.probe,
                      l.distanceRank, l.residential);
}

template <>
inline constexpr auto enumCases<Location::Status> = std::to_array<EnumCase<Location::Status>>({
    {Location::Status::online, "online"},
    {Location::Status::degraded, "degraded"},
    {Location::Status::maintenance, "maintenance"},
});
template <> inline constexpr std::string_view enumName<Location::Status> = "Location.Status";

template <>
inline constexpr auto enumCases<Location::Load> = std::to_array<EnumCase<Location::Load>>({
    {Location::Load::low, "low"},
    {Location::Load::medium, "medium"},
    {Location::Load::high, "high"},
});
template <> inline constexpr std::string_view enumName<Location::Load> = "Location.Load";

template <>
inline constexpr auto enumCases<Location::Capacity> = std::to_array<EnumCase<Location::Capacity>>({
    {Location::Capacity::ready, "ready"},
    {Location::Capacity::starting, "starting"},
    {Location::Capacity::onDemand, "on_demand"},
    {Location::Capacity::unavailable, "unavailable"},
});
template <> inline constexpr std::string_view enumName<Location::Capacity> = "Location.Capacity";

} // namespace corvane

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::LocationProbe> =
    fieldList(field("host", &LocationProbe::host), field("port", &LocationProbe::port));
