/*
 * Reduces a published place to its identifier, name and owner, and presents the name above the
 * owner.
 */
#include "Places/PlaceEntity.h"

namespace corvane {

PlaceEntity PlaceEntity::from(const SharedStatus::Place& place) {
    return {place.id, place.name, place.owner};
}

QString PlaceEntity::typeDisplayRepresentation() {
    return QStringLiteral("Location");
}

PlaceEntity::DisplayRepresentation PlaceEntity::displayRepresentation() const {
    return {name, owner};
}

} // namespace corvane
