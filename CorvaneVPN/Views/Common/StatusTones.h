#pragma once

#include "Screens/StatusTone.h"

#include "Kit/Status/StatusPill.h"

namespace corvane {

// The kit's tone for a screen's.
StatusPill::Tone pillTone(StatusTone tone);

} // namespace corvane
