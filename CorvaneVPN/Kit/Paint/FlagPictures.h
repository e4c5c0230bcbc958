#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

namespace corvane {

// The pictures of flag badges, kept for the process: a page shows the same few flags again and
// again, and the colour-emoji font's glyphs are large bitmaps decoded and scaled on every draw. One
// picture per text, size and font, in sets by pixel ratio and disc colour: the sets of the two
// ratios and discs asked for last are kept (two windows on screens of different scales), an older
// one goes when a third is asked for (a window moved to another screen, the scheme changed), and all
// go when the fonts change. Views paint on the GUI thread only: no lock.
namespace FlagPictures {

// `text` (a flag's emoji) centred on a disc of `disc` filling a square of `size` points.
QPixmap picture(const QString& text, qreal size, const QFont& font, const QColor& disc, qreal ratio);
// How many pictures are kept, in all sets.
int kept();

} // namespace FlagPictures

} // namespace corvane
