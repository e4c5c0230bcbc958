/*
 * Gives the switch's colours and knob rectangle for a position between off and on, keeping no
 * state of its own. Both colours use the same linear blend between two resolved end colours.
 */
#include "Kit/Controls/ToggleStyle.h"

#include "Color/Palette.h"
#include "Kit/Paint/Shapes.h"

#include <algorithm>

namespace corvane {

namespace {

QColor blend(const QColor& from, const QColor& to, qreal amount) {
    // Held to 0 to 1, since a position past either end could push a channel out of its range.
    const qreal t = std::clamp<qreal>(amount, 0, 1);
    auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

} // namespace

QColor CorvaneVPNToggleStyle::trackColor(qreal on) {
    return blend(Shapes::resolved(Corvane::Palette::lineStrong, kOffTrackOpacity),
                 Shapes::resolved(Corvane::Palette::foreground), on);
}

QColor CorvaneVPNToggleStyle::knobColor(qreal on) {
    return blend(Shapes::resolved(Corvane::Palette::foreground),
                 Shapes::resolved(Corvane::Palette::onPrimary), on);
}

QRectF CorvaneVPNToggleStyle::knobRect(const QRectF& track, qreal on) {
    const qreal leading = track.left() + kKnobInset;
    const qreal trailing = track.right() - kKnobInset - kKnobDiameter;
    // In a 36 by 20 track at the origin the left edge of the knob runs from 2 to 18, so halfway it
    // is at 10.
    const qreal x = leading + (trailing - leading) * on;
    return {x, track.top() + kKnobInset, kKnobDiameter, kKnobDiameter};
}

} // namespace corvane
