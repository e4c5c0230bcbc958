#pragma once

#include "Color/Color.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// The shapes the kit paints: rounded rectangles, capsules and circles, filled and with a border
// drawn wholly inside their edge, so that a border never changes a component's outer size.
namespace corvane::Shapes {

// A colour of the palette resolved for the current appearance, at an opacity.
QColor resolved(Color color, qreal opacity = 1);

// A rounded rectangle; the radius is limited to half the shorter side. Qt has no continuous
// ("squircle") corner, so corners are circular arcs of the radius.
QPainterPath roundedRect(const QRectF& rect, qreal radius);
QPainterPath capsule(const QRectF& rect);
// Rounded at the two top corners only; the bottom corners are square.
QPainterPath topRoundedRect(const QRectF& rect, qreal radius);

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);
// A line of `width` inside the rounded rectangle's edge.
void strokeRoundedInside(QPainter& painter, const QRectF& rect, qreal radius, qreal width,
                         const QColor& color);

void fillEllipse(QPainter& painter, const QRectF& rect, const QColor& color);
void strokeEllipseInside(QPainter& painter, const QRectF& rect, qreal width, const QColor& color);

} // namespace corvane::Shapes
