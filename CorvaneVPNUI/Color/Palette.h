#pragma once

#include "Color/Color.h"

// The brand palette: every colour the application and the widgets draw with, as light/dark pairs.
// Equal pairs stay separate tokens because they serve different roles.
namespace corvane::Corvane::Palette {

inline constexpr Color page{0xFFFFFF, 0x121110};
inline constexpr Color panel{0xF8FAFC, 0x0E0D0C};
inline constexpr Color card{0xF8FAFC, 0x161514};
inline constexpr Color popover{0xFFFFFF, 0x191817};
inline constexpr Color inset{0xEFF1F3, 0x1E1D1B};
inline constexpr Color raised{0xE9ECF0, 0x262422};
inline constexpr Color border{0xE2E3E5, 0x2C2A27};
inline constexpr Color sidebarBorder{0xE0E2E4, 0x2A2826};
inline constexpr Color lineStrong{0xD2D4D6, 0x34312E};
inline constexpr Color foreground{0x111318, 0xF3F1EE};
inline constexpr Color fgSoft{0x2E3036, 0xD9D4CD};
inline constexpr Color mutedForeground{0x464953, 0xA8A39C};
inline constexpr Color fgFaint{0x8A8D94, 0x6B6660};
inline constexpr Color onPrimary{0xFFFFFF, 0x121110};
inline constexpr Color coral{0xC4553F, 0xE0745E};
inline constexpr Color coralTint{0xFBE7E2, 0x3A1D17};
inline constexpr Color blue{0x3B5BDB, 0x7C9BF2};
inline constexpr Color blueTint{0xE3E9FD, 0x1B2C5C};
inline constexpr Color green{0x23824D, 0x5FC48A};
inline constexpr Color greenTint{0xDDF2E5, 0x1D3828};
inline constexpr Color amber{0xB7851A, 0xE3B341};
inline constexpr Color amberTint{0xFBF0D2, 0x3D3010};
inline constexpr Color violet{0x7451C9, 0xB49AF0};
inline constexpr Color violetTint{0xEEE8FB, 0x2A2045};
inline constexpr Color cta{0x2A3E9E, 0x2A3E9E};
inline constexpr Color destructive{0xD1372E, 0xE5534B};
inline constexpr Color ring{0x3B5BDB, 0x7C9BF2};
inline constexpr Color greenText{0x1F6B40, 0xA9DDBD};
inline constexpr Color coralText{0xA8402C, 0xF09A86};
inline constexpr Color amberText{0x8A6410, 0xEBD594};
inline constexpr Color blueText{0x2F4BB8, 0xB9C8EE};
inline constexpr Color outline{0x9C9EA2, 0x8B867F};
inline constexpr Color ringOff{0xD2D4D6, 0x3A3733};
inline constexpr Color lineSubtle{0xC4C6CA, 0x4A4743};
inline constexpr Color disabledFill{0xE2E3E5, 0x2A2826};
inline constexpr Color greenDeep{0x1F7A47, 0x2E7D52};
inline constexpr Color amberDeep{0xA87A12, 0x6B5418};
inline constexpr Color coralDeep{0xC4553F, 0x6B3A2E};
inline constexpr Color onDeep{0xFFFFFF, 0xF3F1EE};

} // namespace corvane::Corvane::Palette
