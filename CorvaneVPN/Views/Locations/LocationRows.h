#pragma once

#include "Views/Locations/LocationsDecisions.h"

#include <QWidget>

#include <functional>

namespace corvane {

// One dedicated IP: flag, place, its pill, address and owner, and connect.
QWidget* dedicatedRow(AppModel& model, const DedicatedIP& ip);

// The chip row over the dedicated IPs: all, personal and one per team.
class OwnerFilters : public QWidget {
    Q_OBJECT
public:
    OwnerFilters(const QList<DedicatedIP>& ips, const OwnerFilter& filter,
                 std::function<void(OwnerFilter)> choose, QWidget* parent = nullptr);
};

} // namespace corvane
