/*
 * Picks peers by role from the service's ordered list and passes the whole configuration through
 * the tunnel coder in both directions.
 */
#include "Models/DeviceConfig.h"

#include "Coding/TunnelCoding.h"

#include <algorithm>

namespace corvane {

namespace {

std::optional<WireGuardPeer> firstWithRole(const QList<WireGuardPeer>& peers, WireGuardPeer::Role role) {
    const auto it =
        std::find_if(peers.begin(), peers.end(), [role](const WireGuardPeer& p) { return p.role == role; });
    if (it == peers.end())
        return std::nullopt;
    return *it;
}

} // namespace

std::optional<WireGuardPeer> DeviceConfig::primaryPeer() const {
    if (auto primary = firstWithRole(peers, WireGuardPeer::Role::primary))
        return primary;
    // Guards first(), which must not be called on an empty list.
    if (peers.isEmpty())
        return std::nullopt;
    // Without a primary this may be a backup peer, so primaryPeer() and backupPeer() can return
    // the same one.
    return peers.first();
}

std::optional<WireGuardPeer> DeviceConfig::backupPeer() const {
    return firstWithRole(peers, WireGuardPeer::Role::backup);
}

QByteArray DeviceConfig::jsonData() const {
    return encodeForTunnel(*this);
}

DeviceConfig DeviceConfig::fromJsonData(const QByteArray& bytes) {
    return decodeFromTunnel<DeviceConfig>(bytes);
}

} // namespace corvane
