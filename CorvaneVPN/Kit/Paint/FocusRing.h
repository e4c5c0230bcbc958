#pragma once

#include <QPainterPath>

class QPainter;

// The keyboard focus ring every interactive component shows while it has focus from the keyboard:
// a line in the palette's ring colour inside the component's own shape, so that it never needs
// room outside it.
namespace corvane::FocusRing {

// Whether a focus of this reason shows the ring: moving there by keyboard does, a click does not.
bool showsFor(Qt::FocusReason reason);

void paint(QPainter& painter, const QPainterPath& shape);

} // namespace corvane::FocusRing
