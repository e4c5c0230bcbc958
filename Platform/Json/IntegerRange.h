#pragma once

#include <QtGlobal>

#include <cmath>
#include <optional>

// Numbers from outside (JSON, settings files) arrive as doubles; converting one that lies outside
// the integer's range, or is not a number, is undefined. These check first.
namespace corvane::platform {

// The number without its fraction, when that fits in 64 bits.
inline std::optional<qint64> truncatedInteger(double number) {
    // 2^63 is exact as a double; every double below it converts.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(number))
        return std::nullopt;
    const double whole = std::trunc(number);
    if (whole < -limit || whole >= limit)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

// The integer the number is, or nothing when it has a fraction or doesn't fit in 64 bits.
inline std::optional<qint64> exactInteger(double number) {
    if (!std::isfinite(number) || std::trunc(number) != number)
        return std::nullopt;
    return truncatedInteger(number);
}

} // namespace corvane::platform
