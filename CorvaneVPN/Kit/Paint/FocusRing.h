#pragma once

#include <QPainterPath>

class QPainter;

// The keyboard focus ring every interactive component shows while it has focus from the keyboard:
// a line in the palette's ring colour inside the component's own shape, so that it never needs
// room outside it.
namespace corvane::FocusRing {

// Starts following the person's input, once per application: the ring shows only while the last
// input was keyboard navigation. Every focusable component calls it when it is made.
void followInput();

// Whether the person's last input moved around by keyboard (Tab, the arrows, a mnemonic) rather
// than with the pointer.
bool keyboardNavigating();

// Whether a focus of this reason shows the ring now: moving there by keyboard does; a click, or
// focus the program moves after a click (a sheet that closes, a hidden control), does not.
bool showsFor(Qt::FocusReason reason);

void paint(QPainter& painter, const QPainterPath& shape);

} // namespace corvane::FocusRing
