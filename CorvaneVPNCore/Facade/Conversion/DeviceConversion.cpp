/*
 * Converts devices, their tunnel configurations and their placement answers from schema to domain
 * types. Configurations and placements share appliedProtection(), while a device builds its own
 * protection because it holds both a chosen and an effective level. In all three a missing level
 * means no protection value at all, and an enforcing team is carried along when there is one.
 */
#include "Facade/Conversion/DeviceConversion.h"

#include "Facade/Conversion/ConversionRules.h"

namespace corvane::convert {

namespace Schemas = Components::Schemas;

namespace {

// The protection a configuration or a placement applies; none without a level.
template <typename Record> std::optional<AppliedProtection> appliedProtection(const Record& record) {
    // The level decides whether there is a result: a record with `adFilter` true but no level
    // gives none.
    if (!record.phishingProtection)
        return std::nullopt;
    return AppliedProtection{record.adFilter.value_or(false), protectionLevel(*record.phishingProtection),
                             record.phishingProtectionDowngraded.value_or(false),
                             toDomain(record.phishingProtectionEnforcedBy)};
}

} // namespace

// Takes the optional itself so that callers can pass the field on unchecked; absence stays
// absence.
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
    // The fallback is the value `out` was constructed with, so an unknown platform, like an
    // unknown state below, leaves the domain type's own default in place.
    out.platform = enumFromSchema(device.platform, out.platform);
    out.appVersion = device.appVersion;
    out.state = enumFromSchema(device.state, out.state);
    out.lastHandshakeAt = device.lastHandshakeAt;
    out.lastLocationCode = device.lastLocationCode;
    out.usesDedicatedIP = device.usesDedicatedIp;
    out.createdAt = device.createdAt;
    if (device.phishingProtection) {
        const PhishingProtection chosen = protectionLevel(*device.phishingProtection);
        // Without an effective level the chosen one counts as effective. Chosen "off" with
        // effective "strict" keeps both, while "off" alone gives off for each.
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
    // An unknown role is treated as primary.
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
    out.protection = appliedProtection(config);
    // An empty list becomes none, which TunnelDNS::isPauseActive() treats alike: no pause servers.
    // The normal `dns` above is copied even when empty.
    out.pauseDNS = nonEmpty(config.pauseDns);
    return out;
}

DevicePlacement toDomain(const Schemas::DevicePlacement& placement) {
    DevicePlacement out;
    // Only the exact text "move" asks for a move; any other action means stay, so an unknown one
    // does not relocate the device.
    out.action = placement.action == QLatin1String("move") ? DevicePlacement::Action::move
                                                           : DevicePlacement::Action::stay;
    out.reason = placement.reason;
    // Whole seconds become a floating-point interval, 90 giving 90.0 s. No lower bound is applied
    // here; PlacementSchedule::scheduleNext() raises short delays to its minimum.
    out.checkAfter = std::chrono::duration<double>(double(placement.checkAfterSeconds));
    out.stopAt = placement.stopAt;
    if (placement.stopReason)
        out.stopReason = rawValue(*placement.stopReason);
    // Unlike in a configuration, an empty server list here is turned into none.
    out.dns = nonEmpty(placement.dns);
    out.pauseDNS = nonEmpty(placement.pauseDns);
    out.protection = appliedProtection(placement);
    return out;
}

} // namespace corvane::convert
