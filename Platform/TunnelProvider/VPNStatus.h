#pragma once

#include <QString>

#include <optional>

namespace corvane::platform {

// Where a tunnel configuration's connection stands, as the system reports it.
enum class VPNStatus { invalid, disconnected, connecting, connected, reasserting, disconnecting };

// The texts the extension link carries.
QString vpnStatusText(VPNStatus status);
std::optional<VPNStatus> vpnStatusFromText(const QString& text);

// Connecting, connected, reasserting or disconnecting.
inline bool isUnderway(VPNStatus status) {
    return status != VPNStatus::invalid && status != VPNStatus::disconnected;
}

} // namespace corvane::platform
