#pragma once

#include "Screens/StatusTone.h"

#include "Color/Color.h"

namespace corvane {

// The colour of a residential address's state dot and allowance bar in a screen's tone.
Color dedicatedIPToneColor(StatusTone tone);

} // namespace corvane
