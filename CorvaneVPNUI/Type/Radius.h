#pragma once

#include <QtGlobal>

// Corner radii and the presets of the kit's recurring shapes, in points. Components take their
// corners and the metrics of cards and fields from here.
namespace corvane::Corvane::Radius {

inline constexpr qreal sm = 6;
inline constexpr qreal md = 8;
inline constexpr qreal lg = 10;
inline constexpr qreal xl = 14;
inline constexpr qreal xxl = 18;
inline constexpr qreal panel = 22;

// Roles.
// Pills and small badges.
inline constexpr qreal pill = sm;
// Boxed fields and copy boxes.
inline constexpr qreal field = md;
// Cards, notices, banners and snackbars.
inline constexpr qreal card = 12;
// The top corners of a bottom sheet.
inline constexpr qreal sheet = panel;

// A card's inner padding and corner.
struct CardPreset {
    qreal padding;
    qreal radius;
};
// A card whose rows bring their own insets (lists with dividers).
inline constexpr CardPreset listCard{0, card};
// A card around free content.
inline constexpr CardPreset contentCard{16, card};

// A text field: its box and the text inside.
struct FieldPreset {
    qreal height;
    qreal radius;
    qreal horizontalInset;
    qreal borderWidth;
    // Space between the label above and the box, and between the box and a message below.
    qreal labelSpacing;
};
inline constexpr FieldPreset textField{40, field, 12, 1, 6};

// The keyboard focus ring: drawn inside the control's edge, following its shape.
inline constexpr qreal focusRingWidth = 2;

} // namespace corvane::Corvane::Radius
