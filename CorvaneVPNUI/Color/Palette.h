#pragma once

#include "Color/Color.h"

// The brand palette: every colour the application and the widgets draw with, as light/dark pairs.
// Equal pairs stay separate tokens because they serve different roles.
namespace corvane::Corvane::Palette {

// Backgrounds, back to front.
// Behind every page and window.
inline constexpr Color page{0xFFFFFF, 0x121110};
// The sidebar and other panels beside the page.
inline constexpr Color panel{0xF8FAFC, 0x0E0D0C};
// Cards of the brand kit and the widgets.
inline constexpr Color card{0xF8FAFC, 0x161514};
// Surfaces floating over the page: sheets, snackbars, menus.
inline constexpr Color popover{0xFFFFFF, 0x191817};
// Wells sunk into a card.
inline constexpr Color inset{0xEFF1F3, 0x1E1D1B};
// Surfaces lifted from a card (hovered rows, raised tiles).
inline constexpr Color raised{0xE9ECF0, 0x262422};

// Lines.
// Borders of cards and fields, dividers between rows.
inline constexpr Color border{0xE2E3E5, 0x2C2A27};
// The line between the sidebar and the page.
inline constexpr Color sidebarBorder{0xE0E2E4, 0x2A2826};
// Lines that must stand out: floating borders, separators, the sheet grabber, chip outlines.
inline constexpr Color lineStrong{0xD2D4D6, 0x34312E};
// Faint lines inside controls.
inline constexpr Color lineSubtle{0xC4C6CA, 0x4A4743};
// Outlines of disabled controls and their text.
inline constexpr Color outline{0x9C9EA2, 0x8B867F};

// Text, strongest first.
// Titles and ordinary text.
inline constexpr Color foreground{0x111318, 0xF3F1EE};
// Secondary text that still reads as content (messages, controls).
inline constexpr Color fgSoft{0x2E3036, 0xD9D4CD};
// Captions, summaries, keys of key/value lines.
inline constexpr Color mutedForeground{0x464953, 0xA8A39C};
// Placeholders, stale figures, hints.
inline constexpr Color fgFaint{0x8A8D94, 0x6B6660};
// Text on the foreground-coloured (primary) fill.
inline constexpr Color onPrimary{0xFFFFFF, 0x121110};
// Text on the deep tone fills.
inline constexpr Color onDeep{0xFFFFFF, 0xF3F1EE};

// Tones: the base colour (dots, symbols, borders), its tint (fills), its text colour (text on
// the tint) and its deep fill (solid badges).
inline constexpr Color coral{0xC4553F, 0xE0745E};
inline constexpr Color coralTint{0xFBE7E2, 0x3A1D17};
inline constexpr Color coralText{0xA8402C, 0xF09A86};
inline constexpr Color coralDeep{0xC4553F, 0x6B3A2E};
inline constexpr Color blue{0x3B5BDB, 0x7C9BF2};
inline constexpr Color blueTint{0xE3E9FD, 0x1B2C5C};
inline constexpr Color blueText{0x2F4BB8, 0xB9C8EE};
inline constexpr Color green{0x23824D, 0x5FC48A};
inline constexpr Color greenTint{0xDDF2E5, 0x1D3828};
inline constexpr Color greenText{0x1F6B40, 0xA9DDBD};
inline constexpr Color greenDeep{0x1F7A47, 0x2E7D52};
inline constexpr Color amber{0xB7851A, 0xE3B341};
inline constexpr Color amberTint{0xFBF0D2, 0x3D3010};
inline constexpr Color amberText{0x8A6410, 0xEBD594};
inline constexpr Color amberDeep{0xA87A12, 0x6B5418};
inline constexpr Color violet{0x7451C9, 0xB49AF0};
inline constexpr Color violetTint{0xEEE8FB, 0x2A2045};

// Actions.
// Fill of the call-to-action button, the same in both appearances.
inline constexpr Color cta{0x2A3E9E, 0x2A3E9E};
// Destructive buttons, field errors.
inline constexpr Color destructive{0xD1372E, 0xE5534B};
// Fill of disabled primary buttons.
inline constexpr Color disabledFill{0xE2E3E5, 0x2A2826};
// The keyboard focus ring around the focused control.
inline constexpr Color ring{0x3B5BDB, 0x7C9BF2};
// Rings around an element that is off (an idle status ring).
inline constexpr Color ringOff{0xD2D4D6, 0x3A3733};

} // namespace corvane::Corvane::Palette
