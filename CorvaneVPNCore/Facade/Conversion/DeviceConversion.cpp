#include "Facade/Conversion/DeviceConversion.h"

#include "Facade/Conversion/ConversionRules.h"

namespace corvane::convert {

namespace Schemas = Components::Schemas;

std::optional<ProtectionEnforcement> toDomain(const std::optional<Schemas::EnforcedBy>& enforcedBy) {
    if (!enforcedBy)
        return std::nullopt;
    return ProtectionEnforcement{enforcedBy->teamId, enforcedBy->teamName,
                                 protectionLevel(enforcedBy->level)};
}

Device toDomain(const Schemas::Device& device) {
    Device out;
    out.id = device.id;
    out.name = device.name;
    out.platform = enumFromSchema(device.platform, out.platform);
    out.appVersion = device.appVersion;
    out.state = enumFromSchema(device.state, out.state);
    out.lastHandshakeAt = device.lastHandshakeAt;
    out.lastLocationCode = device.lastLocationCode;
    out.usesDedicatedIP = device.usesDedicatedIp;
    out.createdAt = device.createdAt;
    if (device.phishingProtection) {
        const PhishingProtection chosen = protectionLevel(*device.phishingProtection);
        out.protection = DeviceProtection(device.adFilter.value_or(false), chosen,
                                          device.effectivePhishingProtection
                                              ? protectionLevel(*device.effectivePhishingProtection)
                                              : chosen,
                                          toDomain(device.phishingProtectionEnforcedBy));
    }
    return out;
}

WireGuardPeer toDomain(const Schemas::WireGuardPeer& peer) {
    WireGuardPeer out;
    out.nodeID = peer.nodeId;
    out.role = enumFromSchema(peer.role, WireGuardPeer::Role::primary);
    out.endpoint = peer.endpoint;
    out.publicKey = peer.publicKey;
    out.allowedIPs = peer.allowedIps;
    out.persistentKeepalive = peer.persistentKeepalive;
    return out;
}

DeviceConfig toDomain(const Schemas::DeviceConfig& config) {
    DeviceConfig out;
    out.deviceID = config.deviceId;
    out.addresses = config.addresses;
    out.dns = config.dns;
    for (const Schemas::WireGuardPeer& peer : config.peers)
        out.peers.append(toDomain(peer));
    out.exitIP = config.exitIp;
    out.issuedAt = config.issuedAt;
    if (config.phishingProtection)
        out.protection =
            AppliedProtection{config.adFilter.value_or(false), protectionLevel(*config.phishingProtection),
                              config.phishingProtectionDowngraded.value_or(false),
                              toDomain(config.phishingProtectionEnforcedBy)};
    out.pauseDNS = nonEmpty(config.pauseDns);
    return out;
}

} // namespace corvane::convert
