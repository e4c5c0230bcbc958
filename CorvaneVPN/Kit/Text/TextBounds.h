#pragma once

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace corvane {

// A plain text shaped once in a font and broken into lines at any width, each time giving the
// bounds the painter's text drawing gives it, or drawn as it draws it. A label asks the bounds at
// up to five widths for its size hints and then paints, and shaping the text is nearly all the
// cost of each.
class TextBounds {
public:
    TextBounds(const QString& text, const QFont& font);
    ~TextBounds();
    TextBounds(const TextBounds&) = delete;
    TextBounds& operator=(const TextBounds&) = delete;

    // Whether the bounds can be had this way: an empty text, tabs, mnemonics and length variants
    // follow rules of their own.
    static bool handles(const QString& text);

    // What QFontMetrics(font).boundingRect(QRect(0, 0, width, 2000), flags, text) is.
    QRect at(int width, int flags);
    // Draws the text as QPainter::drawText(rect, flags, text) does in the painter's pen, the
    // painter's font being the one it was shaped in.
    void draw(QPainter& painter, const QRect& rect, int flags);

    const QString& text() const { return m_text; }
    const QFont& font() const { return m_font; }

private:
    struct Laid {
        qreal height = 0;
        qreal widest = 0;
    };
    // Breaks the lines at the width until they reach `tallest`.
    Laid lay(int width, int flags, qreal tallest);
    // Where text of the size sits in `room` by the alignment of `flags`.
    static QPointF offset(QSizeF room, qreal width, qreal height, int flags);

    QString m_text;
    QFont m_font;
    QTextLayout m_layout;
    bool m_laying = false;
};

} // namespace corvane
