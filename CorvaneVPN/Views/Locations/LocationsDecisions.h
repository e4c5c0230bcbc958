#pragma once

// The place decisions for views that draw their pills with the kit's tones.

#include "Screens/Locations/LocationsDecisions.h"

#include "Kit/Status/StatusPill.h"

#include <QString>

namespace corvane {

struct StatusPillContent {
    QString text;
    StatusPill::Tone tone = StatusPill::Tone::neutral;
    bool operator==(const StatusPillContent&) const = default;
};

} // namespace corvane
