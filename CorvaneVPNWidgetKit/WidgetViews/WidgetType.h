#pragma once

#include "Type/Font.h"
#include "Type/TextStyle.h"

// The text styles of the widgets: the desktop's own font at fixed sizes, never a brand font.
namespace corvane::WidgetType {

TextStyle headline(Color color);
TextStyle subheadline(Color color, Font::Weight weight = Font::Weight::regular);
TextStyle footnote(Color color, Font::Weight weight = Font::Weight::regular);
TextStyle caption(Color color, Font::Weight weight = Font::Weight::regular);
TextStyle caption2(Color color, Font::Weight weight = Font::Weight::regular);

} // namespace corvane::WidgetType
