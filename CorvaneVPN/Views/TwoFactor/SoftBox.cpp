/*
 * Paints a soft rounded fill behind a single content widget held in a padded layout, with the
 * border drawn by a separate overlay.
 */
#include "Views/TwoFactor/SoftBox.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/BorderOverlay.h"
#include "Kit/Paint/Shapes.h"

#include <QPainter>

namespace corvane {

SoftBox::SoftBox(int padding, qreal radius, QWidget* content, QWidget* parent)
    : QWidget(parent), m_radius(radius) {
    // Must come before setContent(), which adds to this layout.
    Stack::vertical(this, 0, Stack::Insets::all(padding));
    new BorderOverlay(this, radius, kBorderWidth, Corvane::Palette::border);
    if (content)
        setContent(content);
}

void SoftBox::setContent(QWidget* content) {
    // A second content would be laid out below the first; the assertion stops that in debug builds
    // only.
    Q_ASSERT(!m_content);
    m_content = content;
    layout()->addWidget(content);
}

void SoftBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Shapes::fillRounded(painter, QRectF(rect()), m_radius, Shapes::resolved(Look::softFill));
}

} // namespace corvane
