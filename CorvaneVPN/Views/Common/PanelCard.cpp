/*
 * Paints a rounded, bordered background from colours kept unresolved until each paint; the setters
 * store new values and ask for a repaint.
 */
#include "Views/Common/PanelCard.h"

#include "Kit/Paint/RoundedPanel.h"

#include <QPainter>

namespace corvane {

PanelCard::PanelCard(Color fill, Color border, qreal radius, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_border(border), m_radius(radius) {}

void PanelCard::setFillOpacity(qreal opacity) {
    m_fillOpacity = opacity;
    update();
}

void PanelCard::setColors(Color fill, Color border) {
    m_fill = fill;
    m_border = border;
    update();
}

void PanelCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_fill.resolved();
    // Scales the colour's own alpha instead of replacing it: 0.8 at opacity 0.5 gives 0.4.
    fill.setAlphaF(float(fill.alphaF() * m_fillOpacity));
    paintRoundedPanel(painter, rect(), m_radius, fill, m_border.resolved());
}

} // namespace corvane
