/*
 * Sizes and paints a checkable capsule whose checked state is the selection. A click leaves that
 * state alone, because nextCheckState() does nothing; setSelected() changes it, and paintEvent()
 * picks the colours from it.
 */
#include "Kit/Primitives/FilterChip.h"

#include "Color/Palette.h"
#include "Kit/Paint/Shapes.h"
#include "Type/Font.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvane {

namespace P = Corvane::Palette;

FilterChipStyle::Colors FilterChipStyle::colors(bool selected) {
    if (selected)
        return {P::onPrimary, P::foreground, std::nullopt};
    return {P::fgSoft, std::nullopt, P::lineStrong};
}

FilterChip::FilterChip(const QString& objectName, const QString& label, bool selected, QWidget* parent)
    : AbstractButton(objectName, parent) {
    setText(label);
    setFont(Font::corvane(FilterChipStyle::kFontSize, Font::Weight::medium));
    // Must precede setChecked(), which Qt ignores on a button that is not checkable.
    setCheckable(true);
    setChecked(selected);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FilterChip::setSelected(bool selected) {
    setChecked(selected);
}

// The caller decides the selection; a click must not flip it behind the caller's back.
void FilterChip::nextCheckState() {}

QSize FilterChip::sizeHint() const {
    const QFontMetricsF metrics(font());
    // The text's width is rounded up before the insets are added: an advance of 40.3 gives 41 + 24
    // = 65.
    const qreal width = std::ceil(metrics.horizontalAdvance(text())) + 2 * FilterChipStyle::kSideInset;
    // A tall font grows the chip past its minimum: a height of 31.2 gives 32, while one of 16
    // stays at 30.
    const qreal height = std::max(FilterChipStyle::kMinHeight, std::ceil(metrics.height()));
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QPainterPath FilterChip::hitShape() const {
    return Shapes::capsule(QRectF(rect()));
}

void FilterChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto colors = FilterChipStyle::colors(isSelected());
    const QRectF shape(rect());
    // Half the height rounds the ends fully: 15 at the minimum height of 30.
    const qreal radius = shape.height() / 2;
    if (colors.fill)
        Shapes::fillRounded(painter, shape, radius, Shapes::resolved(*colors.fill));
    if (colors.border)
        Shapes::strokeRoundedInside(painter, shape, radius, FilterChipStyle::kBorderWidth,
                                    Shapes::resolved(*colors.border));
    painter.setFont(font());
    painter.setPen(colors.foreground.resolved());
    painter.drawText(shape.adjusted(FilterChipStyle::kSideInset, 0, -FilterChipStyle::kSideInset, 0),
                     Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace corvane
