/*
 * Paints one downward symbol, rotated about the widget's centre by an animated turn. setUp
 * animates to an end and setTurn jumps to any point; both record the direction, which setUp checks
 * to ignore a repeated request.
 */
#include "Kit/Disclosure/Chevron.h"

#include <QPainter>

#include <cmath>

namespace corvane {

Chevron::Chevron(SymbolStyle style, Color color, bool up, QWidget* parent)
    : QWidget(parent), m_style(style), m_color(color), m_up(up), m_turn(this, up ? 1 : 0) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The mouse passes through to the widget beneath, so a click on the chevron counts for the
    // control that holds it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Chevron::setUp(bool up) {
    if (m_up == up)
        return;
    m_up = up;
    m_turn.animateTo(up ? 1 : 0, Curves::pageEaseOut());
}

void Chevron::setTurn(qreal turn) {
    // Halfway already counts as up: 0.5 is up, 0.4 is down.
    m_up = turn >= 0.5;
    m_turn.jumpTo(turn);
    update();
}

QSize Chevron::sizeHint() const {
    const int side = int(std::ceil(m_style.boxSide()));
    return {side, side};
}

void Chevron::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(rotation());
    painter.translate(-centre);
    m_style.paint(painter, QRectF(rect()), QStringLiteral("chevron.down"), m_color.resolved());
}

} // namespace corvane
