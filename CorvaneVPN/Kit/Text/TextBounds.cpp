#include "Kit/Text/TextBounds.h"

#include <QFontMetricsF>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane {

namespace {

// Line breaks as the painter's text drawing reads them.
QString asDrawn(QString text) {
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

TextBounds::TextBounds(const QString& text, const QFont& font) : m_font(font), m_layout(asDrawn(text), font) {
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

QRect TextBounds::at(int width, int flags) {
    const qreal leading = QFontMetricsF(m_font).leading();
    const qreal lineWidth = (flags & Qt::TextWordWrap) ? std::max<qreal>(0, width) : 0x01000000;
    // One layout for every width: a new one would drop the shaped text.
    if (std::exchange(m_laying, true))
        m_layout.clearLayout();
    else
        m_layout.beginLayout();
    qreal height = -leading;
    qreal widest = 0;
    for (;;) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        // Each line starts on a whole pixel.
        height = std::ceil(height + leading);
        height += line.ascent() + line.descent();
        widest = std::max(widest, line.naturalTextWidth());
    }
    qreal x = 0;
    qreal y = 0;
    if (flags & Qt::AlignBottom)
        y = kTall - height;
    else if (flags & Qt::AlignVCenter)
        y = (kTall - height) / 2;
    if (flags & Qt::AlignRight)
        x = width - widest;
    else if (flags & Qt::AlignHCenter)
        x = (width - widest) / 2;
    return QRectF(x, y, widest, height).toAlignedRect();
}

} // namespace corvane
