#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

namespace corvane {

// The pictures of flag badges, kept for the process: a page shows the same few flags again and
// again, and the colour-emoji font's glyphs are large bitmaps decoded and scaled on every draw. One
// picture per text, size, font and disc colour at one pixel ratio; all go when a picture of another
// ratio or disc colour is asked (the window moved to a screen of another scale, the scheme changed)
// or when the fonts change. Views paint on the GUI thread only: no lock.
namespace FlagPictures {

// `text` (a flag's emoji) centred on a disc of `disc` filling a square of `size` points.
QPixmap picture(const QString& text, qreal size, const QFont& font, const QColor& disc, qreal ratio);
// How many pictures are kept.
int kept();

} // namespace FlagPictures

} // namespace corvane
