#pragma once

// The WireGuard configuration the service issued for this device. Its JSON is shared with the
// tunnel extension, which reads what the application writes: keys are the field names exactly
// ("deviceID", "allowedIPs"), unlike the service's own body.

#include "Coding/Json.h"
#include "Models/Protection.h"
#include "Support/ValueHash.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// One server peer of a configuration.
struct WireGuardPeer {
    enum class Role { primary, backup };

    QString nodeID;
    Role role = Role::primary;
    QString endpoint;  // host and UDP port, as WireGuard's Endpoint takes it
    QString publicKey; // WireGuard's base64 key form
    QList<QString> allowedIPs;
    qint64 persistentKeepalive = 0; // seconds

    bool operator==(const WireGuardPeer&) const = default;
};

struct DeviceConfig {
    QString deviceID;
    QList<QString> addresses;
    QList<QString> dns;
    QList<WireGuardPeer> peers; // in the service's order
    QString exitIP;
    QDateTime issuedAt;
    std::optional<AppliedProtection> protection;
    std::optional<QList<QString>> pauseDNS; // used in place of dns while protection is paused

    // The first primary peer, else the first peer; nothing without peers.
    std::optional<WireGuardPeer> primaryPeer() const;
    // The first backup peer, if any.
    std::optional<WireGuardPeer> backupPeer() const;

    // Written and read with the tunnel coder, so issuedAt keeps only whole seconds. Both throw
    // the coder's error.
    QByteArray jsonData() const;
    static DeviceConfig fromJsonData(const QByteArray& bytes);

    bool operator==(const DeviceConfig&) const = default;
};

template <>
inline constexpr auto enumCases<WireGuardPeer::Role> = std::to_array<EnumCase<WireGuardPeer::Role>>({
    {WireGuardPeer::Role::primary, "primary"},
    {WireGuardPeer::Role::backup, "backup"},
});
template <> inline constexpr std::string_view enumName<WireGuardPeer::Role> = "WireGuardPeer.Role";

inline size_t qHash(const WireGuardPeer& p, size_t seed = 0) {
    return hashFields(seed, p.nodeID, p.role, p.endpoint, p.publicKey, p.allowedIPs, p.persistentKeepalive);
}
inline size_t qHash(const DeviceConfig& c, size_t seed = 0) {
    return hashFields(seed, c.deviceID, c.addresses, c.dns, c.peers, c.exitIP, c.issuedAt, c.protection,
                      c.pauseDNS);
}

} // namespace corvane

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::WireGuardPeer> =
    fieldList(field("nodeID", &WireGuardPeer::nodeID), field("role", &WireGuardPeer::role),
              field("endpoint", &WireGuardPeer::endpoint), field("publicKey", &WireGuardPeer::publicKey),
              field("allowedIPs", &WireGuardPeer::allowedIPs),
              field("persistentKeepalive", &WireGuardPeer::persistentKeepalive));

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::DeviceConfig> =
    fieldList(field("deviceID", &DeviceConfig::deviceID), field("addresses", &DeviceConfig::addresses),
              field("dns", &DeviceConfig::dns), field("peers", &DeviceConfig::peers),
              field("exitIP", &DeviceConfig::exitIP), field("issuedAt", &DeviceConfig::issuedAt),
              field("protection", &DeviceConfig::protection), field("pauseDNS", &DeviceConfig::pauseDNS));
