#pragma once

#include <QFont>
#include <QtGlobal>

namespace corvane {

// The brand fonts. Sizes are in points (device-independent pixels); Qt takes whole pixel sizes,
// so a fractional size is rounded. The sans family must have been registered
// (Corvane::registerSansFonts()); otherwise Qt's substitute for the family is used. The monospaced
// family is registered with the first corvaneMono.
struct Font {
    enum class Weight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

    // The weight's number on the 100...900 scale (400 for regular and any unnamed weight).
    static int weightNumber(Weight weight);

    // Text in the sans family; the same font as corvaneDisplay.
    static QFont corvane(qreal size, Weight weight);
    static QFont corvaneDisplay(qreal size, Weight weight);
    // Text in the monospaced family.
    static QFont corvaneMono(qreal size, Weight weight);
};

} // namespace corvane
