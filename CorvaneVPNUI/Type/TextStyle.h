#pragma once

#include "Color/Color.h"
#include "Color/Palette.h"
#include "Type/Font.h"

#include <QFont>

class QWidget;

namespace corvane {

// How a text is set: font (letter spacing included), colour, case and line handling. The one way
// views style text: the named styles of CorvaneType are TextStyles, and a view that needs another
// one builds it from a Font.
struct TextStyle {
    QFont font;
    Color color = Corvane::Palette::foreground;
    bool uppercase = false;
    // Wraps onto as many lines as it needs and always takes their height.
    bool wrap = false;
    // With wrap: at most this many lines, the last one cut with an ellipsis; 0 for no limit.
    int maxLines = 0;
    // One line shortened with an ellipsis where it does not fit (when not wrapping).
    Qt::TextElideMode elide = Qt::ElideNone;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

    // The brand sans font at a fixed size, without letter spacing.
    static TextStyle corvane(qreal size, Font::Weight weight, Color color = Corvane::Palette::foreground);
    // The brand sans font with the size's tracking (titles, display figures).
    static TextStyle display(qreal size, Font::Weight weight, Color color = Corvane::Palette::foreground);
    // Any font, e.g. the application's monospaced family or the system font of symbols.
    static TextStyle of(const QFont& font, Color color = Corvane::Palette::foreground);

    TextStyle& tracking(qreal points);
    TextStyle& upper();
    TextStyle& wrapping();
    // Wraps onto at most `lines` lines.
    TextStyle& lineLimit(int lines);
    TextStyle& eliding(Qt::TextElideMode mode);
    TextStyle& aligned(Qt::Alignment alignment);
    TextStyle& colored(Color color);

    // The font as drawn: capitalisation included.
    QFont drawnFont() const;
    // Sets the widget's font and its text colour (which follows the applied appearance).
    void apply(QWidget* widget) const;
};

} // namespace corvane
