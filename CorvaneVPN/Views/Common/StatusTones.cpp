/*
 * Translates a screen's tone into the pill's tone of the same name; neutral, or a value outside
 * the enum, falls through to the last return.
 */
#include "Views/Common/StatusTones.h"

namespace corvane {

StatusPill::Tone pillTone(StatusTone tone) {
    switch (tone) {
    case StatusTone::green:
        return StatusPill::Tone::green;
    case StatusTone::coral:
        return StatusPill::Tone::coral;
    case StatusTone::amber:
        return StatusPill::Tone::amber;
    case StatusTone::blue:
        return StatusPill::Tone::blue;
    case StatusTone::neutral:
        break;
    }
    return StatusPill::Tone::neutral;
}

} // namespace corvane
