/*
 * Paints a symbol over a rounded tile in a faint tint of the same colour, with symbol and corners
 * scaled from one size: 40 gives a symbol of 20 and a radius of 10.8.
 */
#include "Kit/Components/IconTile.h"

#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"

#include <QPainter>

#include <cmath>

namespace corvane {

IconTile::IconTile(const QString& symbol, Color color, qreal size, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_color(color), m_size(size) {
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize IconTile::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void IconTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Uses the exact size, while the widget itself is rounded up to whole points.
    const QRectF tile(0, 0, m_size, m_size);
    Shapes::fillRounded(painter, tile, cornerRadius(m_size), Shapes::resolved(m_color, kTintOpacity));
    SymbolStyle{symbolSize(m_size), Font::Weight::semibold}.paint(painter, tile, m_symbol,
                                                                  m_color.resolved());
}

} // namespace corvane
