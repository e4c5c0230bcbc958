#pragma once

#include "Coding/RawValue.h"

namespace corvane {

// The add-ons the service sells on top of a plan.
enum class AddonCode {
    extraIP,         // an extra dedicated datacenter IP
    extraDevices,    // more devices
    residentialIP,   // a residential IP
    residentialData, // more data for a residential IP
};

template <>
inline constexpr auto enumCases<AddonCode> = std::to_array<EnumCase<AddonCode>>({
    {AddonCode::extraIP, "extra_ip"},
    {AddonCode::extraDevices, "extra_devices"},
    {AddonCode::residentialIP, "residential_ip"},
    {AddonCode::residentialData, "residential_gb"},
});
template <> inline constexpr std::string_view enumName<AddonCode> = "AddonCode";

} // namespace corvane
