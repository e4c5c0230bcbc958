/*
 * Fits one line of text to the widget's width. Painting asks drawnFont() for the shrunken font and
 * shownText() for the text cut in that font, so both follow each resize with no stored state.
 */
#include "WidgetViews/FittedLine.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvane {

FittedLine::FittedLine(const QString& text, const TextStyle& style, qreal minimumScale, QWidget* parent)
    : QWidget(parent), m_text(text), m_style(style), m_minimumScale(minimumScale) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QFont FittedLine::drawnFont() const {
    QFont font = m_style.drawnFont();
    const qreal whole = QFontMetricsF(font).horizontalAdvance(m_text);
    if (whole <= width() || m_minimumScale >= 1 || whole <= 0)
        return font;
    // At 16 pixels, a text 200 wide in a width of 150 scales by 0.75 to 12 pixels. Rounding down
    // keeps it from outgrowing the width. The style's font must be sized in pixels, as pixelSize()
    // is -1 otherwise.
    const qreal scale = std::max(m_minimumScale, qreal(width()) / whole);
    font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * scale))));
    return font;
}

QString FittedLine::shownText() const {
    return QFontMetricsF(drawnFont()).elidedText(m_text, Qt::ElideRight, width());
}

QSize FittedLine::sizeHint() const {
    // Measured in the unshrunken font, so the height stays the same however narrow the line gets.
    const QFontMetricsF metrics(m_style.drawnFont());
    return {int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height()))};
}

QSize FittedLine::minimumSizeHint() const {
    // Width 0 lets a layout squeeze the line, which is what makes it shrink or cut.
    return {0, sizeHint().height()};
}

void FittedLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(drawnFont());
    painter.setPen(m_style.color.resolved());
    painter.drawText(rect(), int(Qt::AlignLeft | Qt::AlignVCenter), shownText());
}

} // namespace corvane
