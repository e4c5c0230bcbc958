/*
 * Paints a disc of a fixed diameter with centred initials over it. Size and font are settled once
 * in the constructor, so new initials only need a repaint.
 */
#include "Kit/Primitives/Avatar.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Type/Font.h"

#include <QPainter>

#include <cmath>

namespace corvane {

namespace P = Corvane::Palette;

Avatar::Avatar(const QString& initials, qreal size, QWidget* parent)
    : QWidget(parent), m_initials(initials), m_size(size) {
    // sizeHint() reads m_size, which the initializer list has already set.
    setFixedSize(sizeHint());
    setFont(Font::corvaneDisplay(initialsFontSize(size), Font::Weight::semibold));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Avatar::setInitials(const QString& initials) {
    if (m_initials == initials)
        return;
    m_initials = initials;
    update();
}

QSize Avatar::sizeHint() const {
    // Rounded up so that a fractional diameter is not cut off: 36.5 gives a side of 37, while the
    // disc is still painted 36.5 wide.
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void Avatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF disc(0, 0, m_size, m_size);
    Shapes::fillEllipse(painter, disc, Shapes::resolved(Look::trackFill));
    Shapes::strokeEllipseInside(painter, disc, kBorderWidth, Shapes::resolved(P::border));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(P::fgSoft.resolved());
    painter.drawText(disc, Qt::AlignCenter | Qt::TextSingleLine, m_initials);
}

} // namespace corvane
