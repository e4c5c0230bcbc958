#pragma once

#include "SharedStatus.h"

#include <QString>

namespace corvane {

// How an intent names a place to connect to: one of the places the application publishes. It
// keeps no address, so it does not tell a dedicated IP from a location.
struct PlaceEntity {
    QString id;
    QString name;
    QString owner;

    // What the desktop shows for one entity: shown verbatim, never looked up as a text key.
    struct DisplayRepresentation {
        QString title;
        QString subtitle;
        bool operator==(const DisplayRepresentation&) const = default;
    };

    // The place's address is dropped.
    static PlaceEntity from(const SharedStatus::Place& place);
    static QString typeDisplayRepresentation();
    DisplayRepresentation displayRepresentation() const;

    bool operator==(const PlaceEntity&) const = default;
};

} // namespace corvane
