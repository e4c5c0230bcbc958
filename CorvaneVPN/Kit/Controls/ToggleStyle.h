#pragma once

#include "Color/Color.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>

namespace corvane {

// The compact switch of a Boolean toggle: a capsule with a knob that sits against its trailing
// edge when on and its leading edge when off.
struct CorvaneVPNToggleStyle {
    static constexpr QSizeF kSwitchSize{36, 20};
    static constexpr qreal kKnobDiameter = 16;
    static constexpr qreal kKnobInset = 2;
    static constexpr qreal kOffTrackOpacity = 0.8;
    // The row: label, a flexible space of at least 12, the switch; children 12 apart.
    static constexpr int kRowSpacing = 12;
    static constexpr int kMinimumGap = 12;

    // The colours at `on` between 0 (off) and 1 (on), blended while the knob slides.
    static QColor trackColor(qreal on);
    static QColor knobColor(qreal on);
    // The knob inside a switch placed at `track`.
    static QRectF knobRect(const QRectF& track, qreal on);
};

} // namespace corvane
