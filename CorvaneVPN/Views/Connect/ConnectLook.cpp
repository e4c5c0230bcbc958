/*
 * Picks the connect page's colours from its state, without keeping any of its own.
 */
#include "Views/Connect/ConnectLook.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"

namespace corvane {

namespace P = Corvane::Palette;

// The values are in the struct's order: disc, ring, inner, symbol. Off leaves the switch and
// shares the final return with unknown kinds; connecting differs from it just in the blue ring.
ConnectButtonColors connectButtonColors(ConnectionState::Kind kind) {
    switch (kind) {
    case ConnectionState::Kind::off:
        break;
    case ConnectionState::Kind::connecting:
        return {Look::softFill, P::blue, Look::trackFill, P::foreground};
    case ConnectionState::Kind::protected_:
        return {P::greenTint, P::green, P::greenDeep, P::onDeep};
    case ConnectionState::Kind::reconnecting:
        return {P::amberTint, Look::amberText, P::amberDeep, P::onDeep};
    case ConnectionState::Kind::actionNeeded:
        return {P::coralTint, P::coral, P::coralDeep, P::onDeep};
    }
    return {Look::softFill, P::lineStrong, Look::trackFill, P::foreground};
}

Color allowanceColor(const AllowanceFigures& figures) {
    return figures.nearLimit ? Look::amberText : P::green;
}

} // namespace corvane
