#pragma once

#include <QtGlobal>

// Corner radii, in points.
namespace corvane::Corvane::Radius {

inline constexpr qreal sm = 6;
inline constexpr qreal md = 8;
inline constexpr qreal lg = 10;
inline constexpr qreal xl = 14;
inline constexpr qreal xxl = 18;
inline constexpr qreal panel = 22;

} // namespace corvane::Corvane::Radius
