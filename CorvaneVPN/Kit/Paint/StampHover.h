#pragma once

#include <QPointer>
#include <QWidget>

namespace corvane {

// A painted row's buttons are real widgets that never see the mouse: the delegate moves the hover
// from the button it last told to `next` (or to none), so each draws its hover look.
void moveStampHover(QPointer<QWidget>& hovered, QWidget* next);

} // namespace corvane
