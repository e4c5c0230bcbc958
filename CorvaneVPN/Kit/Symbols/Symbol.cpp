/*
 * Draws a named symbol in a square centred in a given rectangle, and wraps that in a fixed-size
 * widget whose setters ask for a repaint or, for the frame width, a new layout.
 */
#include "Kit/Symbols/Symbol.h"

#include "Symbols/SymbolImages.h"

#include <QPainter>

#include <cmath>

namespace corvane {

void SymbolStyle::paint(QPainter& painter, const QRectF& rect, const QString& name,
                        const QColor& color) const {
    const qreal side = boxSide();
    // The square keeps its size whatever the rectangle's: at 10 points the side is 12, so a 40 by
    // 20 rectangle at the origin gives a box at (14, 4).
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    platform::SymbolImages::draw(painter, box, name, Font::weightNumber(weight), color);
}

SymbolView::SymbolView(QString name, SymbolStyle style, Color color, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_style(style), m_color(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    update();
}

void SymbolView::setColor(Color color) {
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void SymbolView::setFrameWidth(qreal width) {
    m_frameWidth = width;
    updateGeometry();
}

QSize SymbolView::sizeHint() const {
    // Rounded up so that the square fits: 13 points give 15.6, so 16 pixels.
    const int side = int(std::ceil(m_style.boxSide()));
    return {m_frameWidth > 0 ? int(std::ceil(m_frameWidth)) : side, side};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_style.paint(painter, rect(), m_name, m_color.resolved());
}

} // namespace corvane
