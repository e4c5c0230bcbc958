#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>

namespace corvane {

// A plain text shaped once in a font and broken into lines at any width, each time giving the
// bounds the painter's text drawing gives it. A label asks them at up to five widths for its size
// hints, and shaping the text is nearly all the cost of each.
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

private:
    QFont m_font;
    QTextLayout m_layout;
    bool m_laying = false;
};

} // namespace corvane
