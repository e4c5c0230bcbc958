#pragma once

#include "Views/Locations/LocationsDecisions.h"

#include <QWidget>

#include <functional>

namespace corvane {

// One shared location: flag, name with the paid lock, capacity, latency, load, star and connect.
QWidget* sharedRow(AppModel& model, const Location& location, std::optional<QString> title = std::nullopt);
// The free tier's shortcut to the best free location.
QWidget* fastestFreeRow(AppModel& model, const Location& location);
// One dedicated IP: flag, place, its pill, address and owner, and connect.
QWidget* dedicatedRow(AppModel& model, const DedicatedIP& ip);

// A country with its cities: one row for a single location, else a header that opens the cities.
class SharedGroupRows : public QWidget {
    Q_OBJECT
public:
    SharedGroupRows(AppModel& model, const LocationGroup& group, bool forceOpen, bool expanded,
                    std::function<void(bool)> expandedChanged, QWidget* parent = nullptr);
};

// The chip row over the dedicated IPs: all, personal and one per team.
class OwnerFilters : public QWidget {
    Q_OBJECT
public:
    OwnerFilters(const QList<DedicatedIP>& ips, const OwnerFilter& filter,
                 std::function<void(OwnerFilter)> choose, QWidget* parent = nullptr);
};

} // namespace corvane
