/*
 * Defines the window appearances and pairs each with a raw text for coding. These texts are
 * separate from the labels title returns, so a label can change without touching them.
 */
#pragma once

#include "Coding/RawValue.h"

#include <QString>

namespace corvane {

// The window appearance the person chose.
enum class Appearance { system, light, dark };

QString title(Appearance appearance);

} // namespace corvane

template <>
inline constexpr auto
    corvane::enumCases<corvane::Appearance> = std::to_array<corvane::EnumCase<corvane::Appearance>>({
        {corvane::Appearance::system, "system"},
        {corvane::Appearance::light, "light"},
        {corvane::Appearance::dark, "dark"},
    });
template <> inline constexpr std::string_view corvane::enumName<corvane::Appearance> = "Appearance";
