/*
 * Paints a border from a child widget laid over its host. An event filter on the host keeps the
 * overlay at the host's size and on top as children are added; the setters store their values and
 * ask for a repaint, which reads them in paintEvent().
 */
#include "Kit/Paint/BorderOverlay.h"

#include "Kit/Paint/Shapes.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace corvane {

BorderOverlay::BorderOverlay(QWidget* host, qreal radius, qreal width, Color color, qreal opacity)
    : QWidget(host), m_radius(radius), m_width(width), m_color(color), m_opacity(opacity) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(host->rect());
    host->installEventFilter(this);
    raise();
}

// Leaving out the opacity sets it back to 1; the earlier value isn't kept.
void BorderOverlay::setColor(Color color, qreal opacity) {
    m_color = color;
    m_opacity = opacity;
    update();
}

void BorderOverlay::setRadius(qreal radius) {
    m_radius = radius;
    update();
}

void BorderOverlay::setTopCornersOnly(bool topOnly) {
    m_topOnly = topOnly;
    update();
}

bool BorderOverlay::eventFilter(QObject* watched, QEvent* event) {
    // A newly added child goes on top of its siblings, so the overlay has to be raised again.
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void BorderOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_topOnly) {
        // The pen is centred on its path, so the path moves in by half the width at the top and
        // sides to keep the stroke inside: width 2 and radius 10 give an inset of 1 and a radius
        // of 9.
        const qreal half = m_width / 2;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Shapes::resolved(m_color, m_opacity), m_width));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(Shapes::topRoundedRect(QRectF(rect()).adjusted(half, half, -half, 0),
                                                std::max<qreal>(0, m_radius - half)));
        return;
    }
    Shapes::strokeRoundedInside(painter, QRectF(rect()), m_radius, m_width,
                                Shapes::resolved(m_color, m_opacity));
}

} // namespace corvane
