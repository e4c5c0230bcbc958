#pragma once

#include "Views/Locations/LocationsDecisions.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace corvane {

class Chevron;
class Reveal;

// One shared location: flag, name with the paid lock, capacity, latency, load, star and connect.
QWidget* sharedRow(AppModel& model, const Location& location, std::optional<QString> title = std::nullopt);
// The free tier's shortcut to the best free location.
QWidget* fastestFreeRow(AppModel& model, const Location& location);
// One dedicated IP: flag, place, its pill, address and owner, and connect.
QWidget* dedicatedRow(AppModel& model, const DedicatedIP& ip);

// A country with its cities: one row for a single location, else a header that opens the cities.
// A click opens or closes them in place, the rows and the chevron moving with the page's 0.15 s
// ease-out; `expandedChanged` lets the page remember it across its own rebuilds.
class SharedGroupRows : public QWidget {
    Q_OBJECT
public:
    SharedGroupRows(AppModel& model, const LocationGroup& group, bool forceOpen, bool expanded,
                    std::function<void(bool)> expandedChanged, QWidget* parent = nullptr);

    bool isOpen() const { return m_forceOpen || m_expanded; }
    // The cities' container; none for a country of one location.
    Reveal* cities() const { return m_cities; }

private:
    void toggle();
    void fillCities();

    AppModel& m_model;
    LocationGroup m_group;
    bool m_forceOpen;
    bool m_expanded;
    std::function<void(bool)> m_expandedChanged;
    QAbstractButton* m_header = nullptr;
    Chevron* m_chevron = nullptr;
    Reveal* m_cities = nullptr;
    QWidget* m_cityRows = nullptr;
};

// The chip row over the dedicated IPs: all, personal and one per team.
class OwnerFilters : public QWidget {
    Q_OBJECT
public:
    OwnerFilters(const QList<DedicatedIP>& ips, const OwnerFilter& filter,
                 std::function<void(OwnerFilter)> choose, QWidget* parent = nullptr);
};

} // namespace corvane
