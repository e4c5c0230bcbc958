/*
 * Creates box layouts with their spacing and margins already set, either installed on a widget or
 * free to nest, and adds stretching spacers to them. The makers differ in direction and owner and
 * share configured().
 */
#include "Kit/Layout/Stack.h"

#include <QSpacerItem>
#include <QWidget>

namespace corvane::Stack {

namespace {

template <typename Box> Box* configured(Box* box, int spacing, Insets insets) {
    box->setSpacing(spacing);
    box->setContentsMargins(insets.margins());
    return box;
}

} // namespace

QVBoxLayout* vertical(QWidget* owner, int spacing, Insets insets) {
    return configured(new QVBoxLayout(owner), spacing, insets);
}

QHBoxLayout* horizontal(QWidget* owner, int spacing, Insets insets) {
    return configured(new QHBoxLayout(owner), spacing, insets);
}

QVBoxLayout* column(int spacing, Insets insets) {
    return configured(new QVBoxLayout, spacing, insets);
}

QHBoxLayout* row(int spacing, Insets insets) {
    return configured(new QHBoxLayout, spacing, insets);
}

void addFlexibleSpace(QBoxLayout* stack, int minLength) {
    // With minLength 12 and a spacing of 8 the spacer is at least 20 long. A negative spacing
    // counts as 0, so it cannot shorten the space.
    const int length = minLength + qMax(0, stack->spacing());
    const bool across =
        stack->direction() == QBoxLayout::LeftToRight || stack->direction() == QBoxLayout::RightToLeft;
    stack->addItem(across ? new QSpacerItem(length, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum)
                          : new QSpacerItem(0, length, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
}

} // namespace corvane::Stack
