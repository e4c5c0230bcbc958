/*
 * Filters or lists the published places as entities; the overloads without a status read the store
 * and pass the result on.
 */
#include "Places/PlaceQuery.h"

#include "SharedStatusStore.h"

namespace corvane {

QList<PlaceEntity> PlaceQuery::entities(const QStringList& identifiers) {
    return entities(identifiers, SharedStatusStore::read());
}

QList<PlaceEntity> PlaceQuery::entities(const QStringList& identifiers, const SharedStatus& status) {
    QList<PlaceEntity> found;
    // Walking the published places, not the identifiers, sets the order and yields one entry for a
    // repeated identifier. The result can be shorter than the request, so don't pair them by
    // index.
    for (const SharedStatus::Place& place : status.places)
        if (identifiers.contains(place.id))
            found.append(PlaceEntity::from(place));
    return found;
}

QList<PlaceEntity> PlaceQuery::suggestedEntities() {
    return suggestedEntities(SharedStatusStore::read());
}

QList<PlaceEntity> PlaceQuery::suggestedEntities(const SharedStatus& status) {
    QList<PlaceEntity> all;
    for (const SharedStatus::Place& place : status.places)
        all.append(PlaceEntity::from(place));
    return all;
}

} // namespace corvane
