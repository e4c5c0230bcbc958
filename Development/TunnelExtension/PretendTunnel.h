#pragma once

// The state of a tunnel that carries nothing: what it was told, where it stands, and counters
// that grow with the time it has been up.

#include "Models/DeviceConfig.h"
#include "Tunnel/ProviderMessage.h"
#include "Tunnel/TunnelSecrets.h"
#include "Tunnel/TunnelStatus.h"

#include <TunnelProvider/VPNStatus.h>

#include <QDateTime>

#include <optional>

namespace corvane::development {

struct PretendTunnel {
    platform::VPNStatus status = platform::VPNStatus::disconnected;
    std::optional<DeviceConfig> config;
    std::optional<TunnelSecrets> secrets;
    std::optional<QDateTime> connectedSince;
    std::optional<QDateTime> pausedUntil;
    bool onBackup = false;
    bool showRecentBlocks = false;

    TunnelStatus tunnelStatus(const QDateTime& now) const;
    // Applies a message; the status reply for `status`, otherwise nothing to send back.
    void apply(const ProviderMessage& message);
};

} // namespace corvane::development
