/*
 * Breaks one QTextLayout into lines again for each width asked for, so that its text needs shaping
 * only once. Measuring and drawing both go through lay(), and offset() then aligns the result. The
 * layout stays open between calls, and draw() paints the lines that its own lay() call has just
 * left there.
 */
#include "Kit/Text/TextBounds.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace corvane {

namespace {

// Line breaks as the painter's text drawing reads them.
QString asDrawn(QString text) {
    // A "\r\n" pair becomes a space and a line separator, so it still breaks the line once.
    for (QChar& c : text) {
        if (c == u'\r')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    return text;
}

// The height of the rectangle QLabel measures in.
constexpr int kTall = 2000;

} // namespace

// m_text keeps the text as given, so that text() can be compared with the caller's string; only
// the layout gets the converted line breaks.
TextBounds::TextBounds(const QString& text, const QFont& font)
    : m_text(text), m_font(font), m_layout(asDrawn(text), font) {
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    m_layout.setTextOption(option);
}

TextBounds::~TextBounds() {
    if (m_laying)
        m_layout.endLayout();
}

bool TextBounds::handles(const QString& text) {
    return !text.isEmpty() && !text.contains(u'&') && !text.contains(u'\t') && !text.contains(QChar(0x9c));
}

TextBounds::Laid TextBounds::lay(int width, int flags, qreal tallest) {
    const qreal leading = QFontMetricsF(m_font).leading();
    // Without wrapping the line is made so wide that in practice only a line separator ends it.
    const qreal lineWidth = (flags & Qt::TextWordWrap) ? std::max<qreal>(0, width) : 0x01000000;
    // One layout for every width: a new one would drop the shaped text.
    if (std::exchange(m_laying, true))
        m_layout.clearLayout();
    else
        m_layout.beginLayout();
    Laid laid{-leading, 0};
    for (;;) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        // Each line starts on a whole pixel.
        laid.height = std::ceil(laid.height + leading);
        line.setPosition({0, laid.height});
        laid.height += line.ascent() + line.descent();
        laid.widest = std::max(laid.widest, line.naturalTextWidth());
        // The line that reaches the limit is kept, so the last one may stick out at the bottom.
        if (laid.height >= tallest)
            break;
    }
    return laid;
}

// Left and top alignment leave 0. Text larger than the room gets a negative offset when centred,
// right or bottom aligned.
QPointF TextBounds::offset(QSizeF room, qreal width, qreal height, int flags) {
    QPointF offset;
    if (flags & Qt::AlignBottom)
        offset.ry() = room.height() - height;
    else if (flags & Qt::AlignVCenter)
        offset.ry() = (room.height() - height) / 2;
    if (flags & Qt::AlignRight)
        offset.rx() = room.width() - width;
    else if (flags & Qt::AlignHCenter)
        offset.rx() = (room.width() - width) / 2;
    return offset;
}

QRect TextBounds::at(int width, int flags) {
    const Laid laid = lay(width, flags, std::numeric_limits<qreal>::infinity());
    return QRectF(offset(QSizeF(width, kTall), laid.widest, laid.height, flags),
                  QSizeF(laid.widest, laid.height))
        .toAlignedRect();
}

void TextBounds::draw(QPainter& painter, const QRect& rect, int flags) {
    // Lines past the bottom of the rectangle aren't laid out.
    const Laid laid = lay(rect.width(), flags, rect.height());
    const QPointF offset = TextBounds::offset(rect.size(), laid.widest, laid.height, flags);
    // The painter's state is saved and clipped only when the text sticks out of the rectangle.
    const bool clips =
        !QRectF(rect).contains(QRectF(rect.topLeft() + offset, QSizeF(laid.widest, laid.height)));
    if (clips) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        // Each line is aligned by its own advance.
        const QPointF at = TextBounds::offset(rect.size(), line.horizontalAdvance(), 0, flags);
        // The line adds the position lay() gave it, so one vertical offset serves the whole block.
        line.draw(&painter, QPointF(rect.x() + at.x(), rect.y() + offset.y()));
    }
    if (clips)
        painter.restore();
}

} // namespace corvane
