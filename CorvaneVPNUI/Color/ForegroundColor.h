#pragma once

#include "Color/Color.h"

class QWidget;

namespace corvane {

// Draws the widget's text (and its children's) in the colour, re-resolved whenever the applied
// appearance changes. A later call replaces the earlier colour.
void setForegroundColor(QWidget* widget, Color color);

} // namespace corvane
