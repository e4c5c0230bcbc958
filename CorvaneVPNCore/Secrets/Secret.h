#pragma once

#include "Coding/RawValue.h"

namespace corvane {

// The secrets of this computer kept by a secret store; the raw value names the item.
enum class Secret {
    refreshToken,
    deviceID,
    devicePrivateKey,
    deviceConfigToken,
    deviceOwner, // the user id of the account the stored device identity belongs to
};

template <>
inline constexpr auto enumCases<Secret> = std::to_array<EnumCase<Secret>>({
    {Secret::refreshToken, "refresh-token"},
    {Secret::deviceID, "device-id"},
    {Secret::devicePrivateKey, "device-private-key"},
    {Secret::deviceConfigToken, "device-config-token"},
    {Secret::deviceOwner, "device-owner"},
});
template <> inline constexpr std::string_view enumName<Secret> = "Secret";

} // namespace corvane
