/*
 * Paints a track with a filled capsule over it, whose width filledWidth derives from the share and
 * the current width. The share is stored as given and limited only when painting, so fraction()
 * returns what the caller set.
 */
#include "Kit/Components/UsageBar.h"

#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"

#include <QPainter>

#include <cmath>

namespace corvane {

qreal UsageBar::filledWidth(double fraction, qreal width) {
    // Handled first, because not-a-number compares false with everything below.
    if (std::isnan(fraction))
        return 0;
    const double share = fraction <= 0 ? 0 : fraction > 1 ? 1 : fraction;
    const qreal least = fraction > 0 ? kHeight : 0;
    // In a bar 100 wide, a share of 0.5 fills 50, while 0.01 would fill 1 and is raised to 6, the
    // height, which makes a round dot.
    return std::max<qreal>(least, width * share);
}

UsageBar::UsageBar(double fraction, Color color, QWidget* parent)
    : QWidget(parent), m_fraction(fraction), m_color(color) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
}

void UsageBar::setColor(Color color) {
    m_color = color;
    update();
}

void UsageBar::setFraction(double fraction) {
    m_fraction = fraction;
    update();
}

QSize UsageBar::sizeHint() const {
    return {kHeight, kHeight};
}

void UsageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF track(rect());
    Shapes::fillRounded(painter, track, track.height() / 2, Shapes::resolved(Look::trackFill));
    const qreal filled = filledWidth(m_fraction, track.width());
    if (filled > 0)
        Shapes::fillRounded(painter, QRectF(0, 0, filled, track.height()), track.height() / 2,
                            Shapes::resolved(m_color));
}

} // namespace corvane
