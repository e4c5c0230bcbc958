#include "Kit/Paint/FocusRing.h"

#include "Color/Palette.h"
#include "Kit/Paint/Shapes.h"
#include "Type/Radius.h"

#include <QPainter>
#include <QPen>

namespace corvane::FocusRing {

bool showsFor(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

void paint(QPainter& painter, const QPainterPath& shape) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen twice as wide, clipped to the shape, leaves exactly the width inside the edge.
    painter.setClipPath(shape);
    painter.setPen(QPen(Shapes::resolved(Corvane::Palette::ring), 2 * Corvane::Radius::focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

} // namespace corvane::FocusRing
