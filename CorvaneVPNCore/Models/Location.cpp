/*
 * Builds a location's labels and availability, and returns changed copies for the free-tier view
 * and for capacity updates, leaving the original untouched.
 */
#include "Models/Location.h"

namespace corvane {

QString Location::displayName() const {
    return city + QStringLiteral(", ") + country;
}

QString Location::shortName() const {
    return city + QStringLiteral(", ") + countryCode;
}

bool Location::isAvailable() const {
    // A degraded location still counts as available.
    return capacity != Capacity::unavailable && status != Status::maintenance;
}

Location Location::forFreeTier() const {
    Location view = *this;
    // Without a free capacity the view keeps the paid one.
    if (freeCapacity)
        view.capacity = *freeCapacity;
    view.limitedCapacity = false;
    return view;
}

Location Location::updatingCapacity(const Location& warmed, bool freeTier) const {
    Location updated = *this;
    // Writes the field forFreeTier() will read: freeCapacity if this entry has one, else capacity.
    // A warmed copy without freeCapacity supplies its plain capacity instead.
    if (freeTier && freeCapacity)
        updated.freeCapacity = warmed.freeCapacity.value_or(warmed.capacity);
    else
        updated.capacity = warmed.capacity;
    return updated;
}

QList<Location> Location::updatingCapacity(const QList<Location>& list, const QString& code,
                                           const Location& warmed, bool freeTier) {
    QList<Location> updated = list;
    for (Location& entry : updated)
        if (entry.code == code)
            entry = entry.updatingCapacity(warmed, freeTier);
    return updated;
}

} // namespace corvane
