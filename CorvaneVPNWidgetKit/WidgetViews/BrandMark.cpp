/*
 * Draws the switch-shaped mark from one set of proportions on a 52 by 28 grid. geometry() scales
 * that grid to the height, and paint() composes the layers in an off-screen image before placing
 * it. The widget only fixes its size and centres the mark, so paint() also works without a widget.
 */
#include "WidgetViews/BrandMark.h"

#include "WidgetViews/RenderingMode.h"

#include "Color/Palette.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace corvane {

BrandMark::Geometry BrandMark::geometry(bool on, qreal height) {
    // At height 28 a unit is 1: the knob spans x 28 to 48 when on and 4 to 24 when off, with the
    // dot on the opposite side.
    const qreal u = height / 28;
    const qreal middle = height / 2;
    const qreal knobX = (on ? 28 : 4) * u;
    const qreal dotX = (on ? 11 : 35) * u;
    return {QRectF(0, 0, 52 * u, height),
            8 * u,
            QRectF(knobX, middle - 10 * u, 20 * u, 20 * u),
            5 * u,
            QRectF(dotX, middle - 3 * u, 6 * u, 6 * u),
            1.5 * u};
}

Color BrandMark::offTrack() {
    return Corvane::Palette::outline.darkVariant();
}

Color BrandMark::knob() {
    return Corvane::Palette::card.darkVariant();
}

BrandMark::BrandMark(bool on, qreal height, QWidget* parent) : QWidget(parent), m_on(on), m_height(height) {
    // Rounded up to whole pixels: height 18 needs 33.43 across and gets 34.
    setFixedSize(int(std::ceil(52 * height / 28)), int(std::ceil(height)));
    setAccessibleName(QString());
}

void BrandMark::paint(QPainter& painter, QPointF origin, bool on, qreal height, bool fullColor) {
    const Geometry g = geometry(on, height);
    const QColor track = on ? Corvane::Palette::coral.resolved() : offTrack().resolved();
    QColor dot = knob().resolved();
    dot.setAlphaF(fullColor ? 0.35 : 0.6);

    // Drawn as one group, so that the cut-outs reach only the track and never what lies behind.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // The extra pixel covers a size rounded down: 33.43 becomes 33, and 34 with the margin.
    QImage layer((g.track.size() * ratio).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter group(&layer);
        group.setRenderHint(QPainter::Antialiasing);
        group.setPen(Qt::NoPen);
        group.setBrush(track);
        group.drawRoundedRect(g.track, g.trackRadius, g.trackRadius);
        if (!fullColor)
            group.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        group.setBrush(knob().resolved());
        group.drawRoundedRect(g.knob, g.knobRadius, g.knobRadius);
        group.setBrush(dot);
        group.drawRoundedRect(g.dot, g.dotRadius, g.dotRadius);
    }
    painter.drawImage(origin, layer);
}

void BrandMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal width = 52 * m_height / 28;
    // Shares out what rounding up added, about 0.29 on each side at height 18.
    paint(painter, QPointF((this->width() - width) / 2, (height() - m_height) / 2), m_on, m_height,
          WidgetEnvironment::isFullColor(this));
}

} // namespace corvane
