#pragma once

#include "Coding/RawValue.h"

namespace corvane {

// The main window's screens, in the order of its sidebar.
enum class Screen { connect, locations, dedicatedIPs, devices, notifications, user };

template <>
inline constexpr auto enumCases<Screen> = std::to_array<EnumCase<Screen>>({
    {Screen::connect, "connect"},
    {Screen::locations, "locations"},
    {Screen::dedicatedIPs, "dedicatedIPs"},
    {Screen::devices, "devices"},
    {Screen::notifications, "notifications"},
    {Screen::user, "user"},
});
template <> inline constexpr std::string_view enumName<Screen> = "Screen";

} // namespace corvane
