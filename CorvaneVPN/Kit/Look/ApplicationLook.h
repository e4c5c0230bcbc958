#pragma once

#include "Color/ColorScheme.h"

#include <QPalette>

// Qt's own controls (drop-downs and their lists, number fields, check boxes, the menu bar and its
// menus, tool tips) in the brand's colours and font, in either appearance: one style and one
// application palette, made again whenever the applied appearance changes. Pages set none of it.
namespace corvane::ApplicationLook {

// The application palette of the scheme, from the brand palette's tokens.
QPalette palette(ColorScheme scheme);

// Sets the style, the palette and the controls' font, and follows the appearance from now on. Once
// per process, after the brand fonts are registered; again does nothing.
void install();

} // namespace corvane::ApplicationLook
