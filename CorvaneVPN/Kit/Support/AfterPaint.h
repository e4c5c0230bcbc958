#pragma once

#include <functional>

class QWidget;

namespace corvane {

// Runs `action` on the turn after the widget's window next paints, so that work the picture does
// not need (a refresh from the network, say) doesn't hold back the frame; after `fallbackMs` when
// no paint comes (a window that is not on screen). Never once the widget has gone.
void afterNextPaint(QWidget* widget, std::function<void()> action, int fallbackMs = 250);

} // namespace corvane
