/*
 * Paints a circle that fills its fixed square, resolving the colour at each paint and not once at
 * construction.
 */
#include "WidgetViews/StatusDot.h"

#include <QPainter>

namespace corvane {

StatusDot::StatusDot(Color color, int diameter, QWidget* parent) : QWidget(parent), m_color(color) {
    setFixedSize(diameter, diameter);
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color.resolved());
    painter.drawEllipse(QRectF(rect()));
}

} // namespace corvane
