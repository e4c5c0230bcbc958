/*
 * Stacks a caption and a value and paints a rounded card behind them, leaving the border to an
 * overlay of the same radius.
 */
#include "Kit/Status/StatTile.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/BorderOverlay.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Text/Text.h"

#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;
using Weight = Font::Weight;

StatTile::StatTile(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent),
      m_label(new Text(
          label,
          TextStyle::corvane(kLabelSize, Weight::medium, P::mutedForeground).tracking(kLabelTracking).upper(),
          this)),
      m_value(new Text(value, TextStyle::corvane(kValueSize, Weight::medium).eliding(Qt::ElideRight), this)) {
    auto* stack = Stack::vertical(this, kSpacing, Stack::Insets::symmetric(kHorizontalInset, kVerticalInset));
    stack->addWidget(m_label);
    stack->addWidget(m_value);
    // The width may grow into spare room while the height keeps to its hint; the gap of 4 and two
    // insets of 11 add 26 to the texts.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new BorderOverlay(this, kRadius, 1, P::border);
}

void StatTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A widget paints before its children, so the fill lies beneath the texts.
    Shapes::fillRounded(painter, QRectF(rect()), kRadius, Shapes::resolved(Look::cardFill));
}

} // namespace corvane
