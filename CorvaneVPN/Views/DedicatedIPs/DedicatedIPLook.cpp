/*
 * Maps a screen's tone to a palette or look colour; neutral, like any value outside the listed
 * tones, leaves the switch and gets the faint foreground.
 */
#include "Views/DedicatedIPs/DedicatedIPLook.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"

namespace corvane {

Color dedicatedIPToneColor(StatusTone tone) {
    namespace P = Corvane::Palette;
    switch (tone) {
    case StatusTone::green:
        return P::green;
    case StatusTone::coral:
        return P::coral;
    case StatusTone::amber:
        return Look::amberText;
    case StatusTone::blue:
        return Look::blueText;
    case StatusTone::neutral:
        break;
    }
    return P::fgFaint;
}

} // namespace corvane
