#pragma once

#include "Places/PlaceEntity.h"

#include <QList>
#include <QStringList>

namespace corvane {

// Turns stored place identifiers back into places and lists the places to choose from, always
// from the status published at that moment (read afresh on every call, never cached).
namespace PlaceQuery {

// The published places whose identifier is asked for, in the published order; unknown identifiers
// are left out.
QList<PlaceEntity> entities(const QStringList& identifiers);
QList<PlaceEntity> entities(const QStringList& identifiers, const SharedStatus& status);
// Every published place, in the published order.
QList<PlaceEntity> suggestedEntities();
QList<PlaceEntity> suggestedEntities(const SharedStatus& status);

} // namespace PlaceQuery

} // namespace corvane
