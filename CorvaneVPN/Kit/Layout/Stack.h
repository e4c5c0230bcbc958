#pragma once

#include <QBoxLayout>
#include <QMargins>

class QWidget;

// Stacks: the box layouts every view is composed of, with the kit's spacing rules.
namespace corvane::Stack {

// Insets in points (leading, top, trailing, bottom).
struct Insets {
    int leading = 0;
    int top = 0;
    int trailing = 0;
    int bottom = 0;

    static constexpr Insets all(int value) { return {value, value, value, value}; }
    static constexpr Insets symmetric(int horizontal, int vertical) {
        return {horizontal, vertical, horizontal, vertical};
    }
    QMargins margins() const { return {leading, top, trailing, bottom}; }
};

// A column or row installed on the widget, `spacing` points between its children.
QVBoxLayout* vertical(QWidget* owner, int spacing, Insets insets = {});
QHBoxLayout* horizontal(QWidget* owner, int spacing, Insets insets = {});
// The same, not installed on a widget (to nest in another stack).
QVBoxLayout* column(int spacing, Insets insets = {});
QHBoxLayout* row(int spacing, Insets insets = {});

// A flexible space of at least `minLength` points between two children. The stack's spacing still
// separates the space from its neighbours on both sides, as in every row of the views; Qt adds no
// spacing next to a spacer, so the spacer itself makes up for one of the two.
void addFlexibleSpace(QBoxLayout* stack, int minLength);

} // namespace corvane::Stack
