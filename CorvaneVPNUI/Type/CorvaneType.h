#pragma once

#include <QtGlobal>

// The type scale, in points. Sizes are fixed: they do not follow a user text-size setting.
namespace corvane::CorvaneType {

inline constexpr qreal largeTitle = 30;
inline constexpr qreal title = 28;
inline constexpr qreal heading = 20;
inline constexpr qreal body = 17;
inline constexpr qreal secondary = 15;
inline constexpr qreal footnote = 13;
inline constexpr qreal label = 11;

} // namespace corvane::CorvaneType
