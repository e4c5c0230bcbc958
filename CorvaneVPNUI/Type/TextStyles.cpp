/*
 * Defines two fixed styles as TextStyle chains; font() and apply() both derive from style(), so a
 * change there reaches measuring and drawing alike.
 */
#include "Type/TextStyles.h"

#include <QLabel>
#include <QWidget>

namespace corvane {

TextStyle MonoLabel::style() const {
    return TextStyle::of(Font::corvaneMono(CorvaneType::label, Font::Weight::regular), color)
        .tracking(1.1)
        .upper();
}

QFont MonoLabel::font() const {
    return style().drawnFont();
}

void MonoLabel::apply(QWidget* widget) const {
    style().apply(widget);
}

void monoLabel(QWidget* widget, Color color) {
    MonoLabel{color}.apply(widget);
}

TextStyle DisplayTitle::style() const {
    return TextStyle::display(size, Font::Weight::semibold, Corvane::Palette::foreground).wrapping();
}

QFont DisplayTitle::font() const {
    return style().drawnFont();
}

void DisplayTitle::apply(QLabel* label) const {
    style().apply(label);
    // TextStyle::apply sets only font and colour, so the label has to be told to wrap.
    label->setWordWrap(true);
    // Read after setWordWrap and changed only in its two directions, which keeps the
    // height-for-width flag of a wrapping label.
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    policy.setVerticalPolicy(QSizePolicy::Minimum);
    label->setSizePolicy(policy);
}

void displayTitle(QLabel* label, qreal size) {
    DisplayTitle{size}.apply(label);
}

} // namespace corvane
