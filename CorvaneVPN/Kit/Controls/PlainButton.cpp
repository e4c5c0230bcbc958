/*
 * Measures and paints a button that is a single line of text, reading the widget's font and
 * palette each time so that changes to them show without any copy to update.
 */
#include "Kit/Controls/PlainButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvane {

PlainButton::PlainButton(const QString& objectName, const QString& text, QWidget* parent)
    : AbstractButton(objectName, parent) {
    setText(text);
    // Fixed both ways because the text is painted without eliding, so a narrower button would cut
    // it off.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PlainButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height()))};
}

void PlainButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // A disabled action keeps its title readable but visibly inert.
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace corvane
