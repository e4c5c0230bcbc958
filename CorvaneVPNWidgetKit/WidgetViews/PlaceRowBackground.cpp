/*
 * Picks the fill and border of a place row, then draws them with a painter the caller supplies.
 * The choice is all in of(), and paint() works from the stored values alone, so a change of look
 * belongs in of().
 */
#include "WidgetViews/PlaceRowBackground.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"

#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

// Accented and vibrant share the white branch, where opacity replaces hue: a current row is filled
// at 0.14 against 0.07 and gains a border. The shorter initialisers leave border empty, which
// makes paint() skip the stroke.
PlaceRowBackground PlaceRowBackground::of(WidgetRenderingMode mode, bool current) {
    constexpr Color white = Look::pureWhite;
    if (mode == WidgetRenderingMode::fullColor)
        return current ? PlaceRowBackground{P::greenTint, 1, P::green, 1, 1}
                       : PlaceRowBackground{P::raised, 0.6};
    return current ? PlaceRowBackground{white, 0.14, white, 0.7, 1.5} : PlaceRowBackground{white, 0.07};
}

void PlaceRowBackground::paint(QPainter& painter, const QRectF& rect, qreal radius) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fillColor = fill.resolved();
    // setAlphaF replaces the alpha of the resolved colour instead of scaling it, so fillOpacity
    // alone sets the transparency.
    fillColor.setAlphaF(fillOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor);
    painter.drawRoundedRect(rect, radius, radius);
    if (border) {
        QColor line = border->resolved();
        line.setAlphaF(borderOpacity);
        QPen pen(line, borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path moves in by half the width to keep the stroke
        // inside rect. With radius 11 and width 1.5 the inset is 0.75 and the inner radius 10.25;
        // the clamp stops a thick border from making it negative.
        const qreal inset = borderWidth / 2;
        const qreal inner = std::max<qreal>(0, radius - inset);
        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), inner, inner);
    }
    painter.restore();
}

} // namespace corvane
