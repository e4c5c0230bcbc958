#pragma once

#include "Coding/RawValue.h"

namespace corvane {

// The pages of the main window, in the order of the sidebar. Identified by the raw value.
enum class Screen { connect, locations, dedicatedIPs, devices, notifications, user };

} // namespace corvane

template <>
inline constexpr auto
    corvane::enumCases<corvane::Screen> = std::to_array<corvane::EnumCase<corvane::Screen>>({
        {corvane::Screen::connect, "connect"},
        {corvane::Screen::locations, "locations"},
        {corvane::Screen::dedicatedIPs, "dedicatedIPs"},
        {corvane::Screen::devices, "devices"},
        {corvane::Screen::notifications, "notifications"},
        {corvane::Screen::user, "user"},
    });
template <> inline constexpr std::string_view corvane::enumName<corvane::Screen> = "Screen";
