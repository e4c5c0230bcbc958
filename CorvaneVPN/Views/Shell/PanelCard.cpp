/*
 * Paints a rounded card: the fill first, then a border of width 1 drawn over it inside the edge,
 * with both colours resolved again at each paint.
 */
#include "Views/Shell/PanelCard.h"

#include "Kit/Paint/Shapes.h"

#include <QPainter>

namespace corvane {

PanelCard::PanelCard(Color fill, Color border, qreal radius, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_border(border), m_radius(radius) {}

void PanelCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillRounded(painter, rect(), m_radius, m_fill.resolved());
    Shapes::strokeRoundedInside(painter, rect(), m_radius, 1, m_border.resolved());
}

} // namespace corvane
