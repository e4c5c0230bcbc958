/*
 * Builds rounded paths and paints fills and inside strokes for the kit's other painting code. The
 * fill and stroke functions return early when nothing would show, and otherwise turn on
 * antialiasing between a save and a restore, so the caller's pen, brush and hints come back
 * unchanged. Radii are clamped when a path is built, so callers may pass one too large for the
 * rectangle.
 */
#include "Kit/Paint/Shapes.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace corvane::Shapes {

QColor resolved(Color color, qreal opacity) {
    QColor c = color.resolved();
    // The opacity replaces the colour's own alpha rather than multiplying it; values outside 0 to
    // 1 are clamped.
    c.setAlphaF(float(std::clamp<qreal>(opacity, 0, 1)));
    return c;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    // At most half the shorter side: a radius of 50 on a 100 by 20 rectangle becomes 10, which
    // makes a capsule.
    const qreal r = std::clamp<qreal>(radius, 0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath capsule(const QRectF& rect) {
    return roundedRect(rect, std::min(rect.width(), rect.height()) / 2);
}

QPainterPath topRoundedRect(const QRectF& rect, qreal radius) {
    // Only the top has corners, so the radius may take the full height but just half the width: 30
    // on a 40 by 10 rectangle becomes 10.
    const qreal r = std::clamp<qreal>(radius, 0, std::min(rect.width() / 2, rect.height()));
    QPainterPath path;
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    // Qt counts angles anticlockwise from three o'clock, so this starts at the left, 180, and
    // sweeps clockwise to the top. The second arc goes on from the top to the right side.
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(rect.right() - r, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color) {
    if (color.alpha() == 0 || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRect(rect, radius), color);
    painter.restore();
}

void strokeRoundedInside(QPainter& painter, const QRectF& rect, qreal radius, qreal width,
                         const QColor& color) {
    if (color.alpha() == 0 || width <= 0 || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path: a path inset by half the width keeps the line inside.
    const qreal half = width / 2;
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    // The radius shrinks with the inset so that the line's outer edge keeps the asked curve:
    // radius 8 and width 2 give a path inset by 1 with radius 7.
    painter.drawPath(roundedRect(rect.adjusted(half, half, -half, -half), std::max<qreal>(0, radius - half)));
    painter.restore();
}

void fillEllipse(QPainter& painter, const QRectF& rect, const QColor& color) {
    if (color.alpha() == 0 || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(rect);
    painter.restore();
}

void strokeEllipseInside(QPainter& painter, const QRectF& rect, qreal width, const QColor& color) {
    if (color.alpha() == 0 || width <= 0 || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = width / 2;
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen's width on each side, so the line's outer edge touches the rectangle
    // without crossing it.
    painter.drawEllipse(rect.adjusted(half, half, -half, -half));
    painter.restore();
}

} // namespace corvane::Shapes
