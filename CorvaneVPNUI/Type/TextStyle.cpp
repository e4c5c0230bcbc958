/*
 * Builds text styles by chaining and puts them on widgets. The factories go through of(), the
 * modifiers change the style in place and return it, and apply() hands over only font and colour.
 * Wrapping, line limit, eliding and alignment stay plain fields that the drawing widget must read
 * itself.
 */
#include "Type/TextStyle.h"

#include "Color/ForegroundColor.h"
#include "Type/Typeface.h"

#include <QWidget>

namespace corvane {

TextStyle TextStyle::corvane(qreal size, Font::Weight weight, Color color) {
    return of(Font::corvane(size, weight), color);
}

TextStyle TextStyle::display(qreal size, Font::Weight weight, Color color) {
    return of(Font::corvaneDisplay(size, weight), color).tracking(Corvane::Typeface::tracking(size));
}

TextStyle TextStyle::of(const QFont& font, Color color) {
    TextStyle style;
    style.font = font;
    style.color = color;
    return style;
}

TextStyle& TextStyle::tracking(qreal points) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, points);
    return *this;
}

TextStyle& TextStyle::upper() {
    uppercase = true;
    return *this;
}

TextStyle& TextStyle::wrapping() {
    wrap = true;
    return *this;
}

// Turns wrapping on as well, because maxLines counts only for wrapped text.
TextStyle& TextStyle::lineLimit(int lines) {
    wrap = true;
    maxLines = lines;
    return *this;
}

TextStyle& TextStyle::eliding(Qt::TextElideMode mode) {
    elide = mode;
    return *this;
}

TextStyle& TextStyle::aligned(Qt::Alignment value) {
    alignment = value;
    return *this;
}

TextStyle& TextStyle::colored(Color value) {
    color = value;
    return *this;
}

QFont TextStyle::drawnFont() const {
    QFont drawn = font;
    // Set in both cases, so a capitalisation already in the font passed to of() is overridden.
    drawn.setCapitalization(uppercase ? QFont::AllUppercase : QFont::MixedCase);
    return drawn;
}

void TextStyle::apply(QWidget* widget) const {
    widget->setFont(drawnFont());
    setForegroundColor(widget, color);
}

} // namespace corvane
