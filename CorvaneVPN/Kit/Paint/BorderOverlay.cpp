#include "Kit/Paint/BorderOverlay.h"

#include "Kit/Paint/Shapes.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>

namespace corvane {

BorderOverlay::BorderOverlay(QWidget* host, qreal radius, qreal width, Color color, qreal opacity)
    : QWidget(host), m_radius(radius), m_width(width), m_color(color), m_opacity(opacity) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(host->rect());
    host->installEventFilter(this);
    raise();
}

void BorderOverlay::setColor(Color color, qreal opacity) {
    m_color = color;
    m_opacity = opacity;
    update();
}

void BorderOverlay::setRadius(qreal radius) {
    m_radius = radius;
    update();
}

bool BorderOverlay::eventFilter(QObject* watched, QEvent* event) {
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
    Shapes::strokeRoundedInside(painter, QRectF(rect()), m_radius, m_width,
                                Shapes::resolved(m_color, m_opacity));
}

} // namespace corvane
