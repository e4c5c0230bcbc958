#pragma once

class QWidget;

namespace corvane::test {

// Focus as a person tabbing to the widget gives it: the application sees a Tab press first.
void focusFromKeyboard(QWidget* widget);

} // namespace corvane::test
