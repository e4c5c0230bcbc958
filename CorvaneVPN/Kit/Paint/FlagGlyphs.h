#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace corvane {

// Text of a colour bitmap font (the flags' emoji) drawn as the painter draws it, centred in a box,
// with each glyph's bitmap read from the font file once. The painter's own font engine keeps no
// glyph of such a font: it decodes a glyph's picture again for its advance, its bounds and its
// drawing, four times for one flag. The files stay open for the process and are let go when the
// fonts change. Views paint on the GUI thread only: no lock.
namespace FlagGlyphs {

// Draws `text` in `font` centred in `box`, pixel for pixel as QPainter::drawText with
// Qt::AlignCenter would; false, having drawn nothing, for a font this can't read (an outline
// font, a point size, a family the system doesn't provide as a file), which the painter draws.
bool draw(QPainter& painter, const QRectF& box, const QFont& font, const QString& text);
// How many font files are open.
int filesOpen();

} // namespace FlagGlyphs

} // namespace corvane
