/*
 * Keeps one replaceable content widget in a padded layout and paints the rounded fill beneath it,
 * while a child overlay paints the border.
 */
#include "Kit/Primitives/Card.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/BorderOverlay.h"
#include "Kit/Paint/Shapes.h"

#include <QPainter>

namespace corvane {

Card::Card(qreal padding, qreal radius, QWidget* content, QWidget* parent)
    : QWidget(parent), m_padding(padding), m_radius(radius) {
    // Must come before setContent(), which adds to layout(). The inset is in whole pixels: a
    // padding of 12.5 becomes 13.
    Stack::vertical(this, 0, Stack::Insets::all(qRound(padding)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    new BorderOverlay(this, radius, kBorderWidth, Corvane::Palette::border);
    setContent(content);
}

void Card::setContent(QWidget* content) {
    if (m_content == content)
        return;
    // Deleting the old widget also takes it out of the layout.
    delete m_content;
    m_content = content;
    if (m_content)
        layout()->addWidget(m_content);
}

// The border is drawn over the content by the overlay.
void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF shape(rect());
    Shapes::fillRounded(painter, shape, m_radius, Shapes::resolved(Look::cardFill));
}

} // namespace corvane
