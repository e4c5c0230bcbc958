#pragma once

#include "WidgetViews/RenderingMode.h"

#include "Color/Color.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace corvane {

// The backing and the border of a place row: green for the place the tunnel goes to, a faint
// raised fill for the others.
struct PlaceRowBackground {
    Color fill;
    qreal fillOpacity;
    std::optional<Color> border;
    qreal borderOpacity = 0;
    qreal borderWidth = 0;

    static PlaceRowBackground of(WidgetRenderingMode mode, bool current);
    // Fills the rounded rectangle and strokes the border inside its edge.
    void paint(QPainter& painter, const QRectF& rect, qreal radius) const;

    bool operator==(const PlaceRowBackground&) const = default;
};

} // namespace corvane
