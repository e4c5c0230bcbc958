/*
 * Maps each published kind to its accent colour, its text colour and its word, so that the widget
 * sizes agree on them.
 */
#include "WidgetViews/StatusLook.h"

#include "Color/Palette.h"
#include "Connection/ConnectionState.h"

namespace corvane {

namespace P = Corvane::Palette;
using Kind = SharedStatus::Kind;

// Off and action needed share coral, as does a value outside the enum. With no default label,
// compilers can warn when a new kind is not handled.
Color StatusLook::color(Kind kind) {
    switch (kind) {
    case Kind::connecting:
        return P::blue;
    case Kind::protected_:
        return P::green;
    case Kind::reconnecting:
        return P::amber;
    case Kind::off:
    case Kind::actionNeeded:
        break;
    }
    return P::coral;
}

// Unlike in color(), off has a neutral colour here and only action needed ends in coral.
Color StatusLook::textColor(Kind kind) {
    switch (kind) {
    case Kind::off:
        return P::foreground;
    case Kind::connecting:
        return P::blueText;
    case Kind::protected_:
        return P::greenText;
    case Kind::reconnecting:
        return P::amberText;
    case Kind::actionNeeded:
        break;
    }
    return P::coralText;
}

// The conversion goes through the raw value, so a case added to one enum needs the same raw value
// in the other; one without a match reads as action needed.
QString StatusLook::word(Kind kind) {
    // The published kind has the connection state's cases under the same raw values.
    return stateWord(
        fromRawValue<ConnectionState::Kind>(rawValue(kind)).value_or(ConnectionState::Kind::actionNeeded));
}

bool StatusLook::isOn(Kind kind) {
    return kind == Kind::connecting || kind == Kind::protected_ || kind == Kind::reconnecting;
}

} // namespace corvane
