#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace corvane {

// A rounded rectangle filled in `fill` with a line of `border` one point wide inside its edge, as
// Shapes::fillRounded and Shapes::strokeRoundedInside draw it, but from a small picture of its
// corners kept per radius, colours and pixel ratio: the corners come from the picture, the edges
// are its middle rows and columns drawn long, and the middle is filled plainly. Drawing a large
// panel anew each paint costs its whole outline's rasterizing; this costs a few blits. A scheme
// or a scale that changes keys another picture.
void paintRoundedPanel(QPainter& painter, const QRect& rect, qreal radius, const QColor& fill,
                       const QColor& border);

} // namespace corvane
