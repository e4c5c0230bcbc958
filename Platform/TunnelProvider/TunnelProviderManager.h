#pragma once

#include "TunnelProvider/TunnelProviderProtocol.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane::platform {

class VPNConnection;

// One saved tunnel configuration, as loaded from the VPN preferences. Changes stay in this object
// until VPNPreferences::save writes them.
struct TunnelProviderManager {
    QUuid identifier; // null until first saved
    std::optional<TunnelProviderProtocol> protocolConfiguration;
    QString localizedDescription;
    bool isEnabled = false;
    QList<OnDemandRule> onDemandRules;
    bool isOnDemandEnabled = false;

    // The connection of this configuration, shared by every manager loaded for it; nullptr until
    // the configuration was saved once.
    VPNConnection* connection() const;

    bool operator==(const TunnelProviderManager&) const = default;
};

} // namespace corvane::platform
