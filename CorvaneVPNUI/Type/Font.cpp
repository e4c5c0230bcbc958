/*
 * Turns a size and a weight into a QFont: sans requests are passed on to Typeface, monospaced ones
 * are built here with the same rounding.
 */
#include "Type/Font.h"

#include "Fonts/RegisterFonts.h"
#include "Type/Typeface.h"

namespace corvane {

int Font::weightNumber(Weight weight) {
    switch (weight) {
    case Weight::ultraLight:
        return 200;
    case Weight::thin:
        return 100;
    case Weight::light:
        return 300;
    case Weight::medium:
        return 500;
    case Weight::semibold:
        return 600;
    case Weight::bold:
        return 700;
    case Weight::heavy:
        return 800;
    case Weight::black:
        return 900;
    case Weight::regular:
        // Leaves the switch for the 400 below, which also catches values outside the enumeration.
        break;
    }
    return 400;
}

QFont Font::corvane(qreal size, Weight weight) {
    return corvaneDisplay(size, weight);
}

QFont Font::corvaneDisplay(qreal size, Weight weight) {
    return Corvane::Typeface::sans(size, weight);
}

QFont Font::corvaneMono(qreal size, Weight weight) {
    // Registered with its first use: the start draws no monospaced text.
    Corvane::registerMonoFonts();
    QFont font(Corvane::Typeface::mono());
    // Qt refuses pixel sizes of zero or less, hence the floor of 1; 12.5 becomes 13.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Weight(weightNumber(weight)));
    return font;
}

} // namespace corvane
