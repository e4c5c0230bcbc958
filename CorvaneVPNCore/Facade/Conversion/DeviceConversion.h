#pragma once

#include "API/Schemas/DeviceSchemas.h"
#include "Models/Device.h"
#include "Models/DeviceConfig.h"
#include "Models/DevicePlacement.h"

#include <optional>

namespace corvane::convert {

// A team's enforced minimum: the level read by the protection rule; absent stays absent.
std::optional<ProtectionEnforcement>
toDomain(const std::optional<Components::Schemas::EnforcedBy>& enforcedBy);

Device toDomain(const Components::Schemas::Device& device);
WireGuardPeer toDomain(const Components::Schemas::WireGuardPeer& peer);
DeviceConfig toDomain(const Components::Schemas::DeviceConfig& config);
DevicePlacement toDomain(const Components::Schemas::DevicePlacement& placement);

} // namespace corvane::convert
