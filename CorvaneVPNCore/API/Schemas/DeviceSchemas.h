/*
 * Carries a device from registration to a running tunnel as plain value structs with JSON field
 * lists and enum text tables. RegisterDevicePayload brings the public key, DeviceConfigRequest
 * names the location, and DeviceConfig holds the addresses, DNS servers and peers for the tunnel.
 * DevicePlacement then advises the connected device and can replace some of those settings.
 * EnforcedBy is shared by Device, DeviceConfig and DevicePlacement, so a change to it reaches all
 * three. Answers are wrapped in the Data envelope; the requests are not.
 */
#pragma once

// The account's devices, their registration and changes, the device configuration with its
// WireGuard peers, the device's own configuration token, the placement advice for a connected
// device, and the caller's exit address.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

// The account team that imposes a phishing-protection level.
struct EnforcedBy {
    // Free text, so it is compared as text with the phishing-protection levels elsewhere, not
    // through an enum.
    QString level;
    QString teamId;
    QString teamName;

    static constexpr auto jsonFields() {
        using S = EnforcedBy;
        return fieldList(field("level", &S::level), field("teamId", &S::teamId),
                         field("teamName", &S::teamName));
    }
    bool operator==(const EnforcedBy&) const = default;
};

struct Device {
    // Repeated in RegisterDevicePayload as a type of its own; a platform added here belongs there
    // as well.
    enum class PlatformPayload { android, ios, macos, windows, linux };
    friend constexpr auto enumCasesOf(PlatformPayload) {
        using enum PlatformPayload;
        return caseTable<PlatformPayload>(
            "Device.PlatformPayload",
            {{android, "android"}, {ios, "ios"}, {macos, "macos"}, {windows, "windows"}, {linux, "linux"}});
    }
    enum class StatePayload { connected, idle, revoked };
    friend constexpr auto enumCasesOf(StatePayload) {
        using enum StatePayload;
        return caseTable<StatePayload>("Device.StatePayload",
                                       {{connected, "connected"}, {idle, "idle"}, {revoked, "revoked"}});
    }

    // Empty means the setting is not reported, so do not show it as switched off.
    std::optional<bool> adFilter;
    QString appVersion;
    QDateTime createdAt;
    // Separate from phishingProtection below: one is the level in effect, the other the device's
    // own, and they can differ when a team enforces a level.
    std::optional<QString> effectivePhishingProtection;
    std::optional<QString> exitIp;
    QString id;
    QString innerIpV4;
    // Empty when no handshake is reported, so code that computes an age has to handle that case
    // first.
    std::optional<QDateTime> lastHandshakeAt;
    std::optional<QString> lastLocationCode;
    QString name;
    std::optional<bool> overLimit;
    QString ownerName;
    std::optional<QString> phishingProtection;
    std::optional<EnforcedBy> phishingProtectionEnforcedBy;
    // Starts as android, the first enumerator, until a real value is set.
    PlatformPayload platform{};
    // Starts as connected, the first enumerator, so a default-constructed Device must not be read
    // as an idle one.
    StatePayload state{};
    bool usesDedicatedIp = false;

    static constexpr auto jsonFields() {
        using S = Device;
        return fieldList(field("adFilter", &S::adFilter), field("appVersion", &S::appVersion),
                         field("createdAt", &S::createdAt),
                         field("effectivePhishingProtection", &S::effectivePhishingProtection),
                         field("exitIp", &S::exitIp), field("id", &S::id), field("innerIpV4", &S::innerIpV4),
                         field("lastHandshakeAt", &S::lastHandshakeAt),
                         field("lastLocationCode", &S::lastLocationCode), field("name", &S::name),
                         field("overLimit", &S::overLimit), field("ownerName", &S::ownerName),
                         field("phishingProtection", &S::phishingProtection),
                         field("phishingProtectionEnforcedBy", &S::phishingProtectionEnforcedBy),
                         field("platform", &S::platform), field("state", &S::state),
                         field("usesDedicatedIp", &S::usesDedicatedIp));
    }
    bool operator==(const Device&) const = default;
};

// Limit and used are plain members; the figures that explain them are optional and may be absent.
struct DeviceUsage {
    std::optional<qint64> addonDevices;
    qint64 limit = 0;
    // Carried as a value of its own rather than computed from used and limit, so an empty value is
    // not the same as 0.
    std::optional<qint64> overBy;
    // "override" is special in C++ only after a member function's declarator, so it can name a
    // member without the trailing underscore that ExitIp::protected_ needs.
    std::optional<bool> override;
    std::optional<qint64> planDevices;
    qint64 used = 0;

    static constexpr auto jsonFields() {
        using S = DeviceUsage;
        return fieldList(field("addonDevices", &S::addonDevices), field("limit", &S::limit),
                         field("overBy", &S::overBy), field("override", &S::override),
                         field("planDevices", &S::planDevices), field("used", &S::used));
    }
    bool operator==(const DeviceUsage&) const = default;
};

// An object with two keys, which is why it uses the Data envelope instead of DataList: the usage
// travels with the items.
struct DeviceList {
    QList<Device> items;
    DeviceUsage usage;

    static constexpr auto jsonFields() {
        return fieldList(field("items", &DeviceList::items), field("usage", &DeviceList::usage));
    }
    bool operator==(const DeviceList&) const = default;
};

struct RegisterDevicePayload {
    enum class PlatformPayload { android, ios, macos, windows, linux };
    friend constexpr auto enumCasesOf(PlatformPayload) {
        using enum PlatformPayload;
        return caseTable<PlatformPayload>(
            "RegisterDevicePayload.PlatformPayload",
            {{android, "android"}, {ios, "ios"}, {macos, "macos"}, {windows, "windows"}, {linux, "linux"}});
    }

    QString appVersion;
    QString name;
    PlatformPayload platform{};
    // In WireGuard the private key stays with the device that made it; only the public half has a
    // member here.
    QString publicKey;

    static constexpr auto jsonFields() {
        using S = RegisterDevicePayload;
        return fieldList(field("appVersion", &S::appVersion), field("name", &S::name),
                         field("platform", &S::platform), field("publicKey", &S::publicKey));
    }
    bool operator==(const RegisterDevicePayload&) const = default;
};

// Every member is optional: only what changes is written.
struct UpdateDevicePayload {
    // A closed list for writing, while Device reports the level as free text. A level read from a
    // Device has to be converted before it can be sent back.
    enum class PhishingProtectionPayload { off, standard, strict };
    friend constexpr auto enumCasesOf(PhishingProtectionPayload) {
        using enum PhishingProtectionPayload;
        return caseTable<PhishingProtectionPayload>(
            "UpdateDevicePayload.PhishingProtectionPayload",
            {{off, "off"}, {standard, "standard"}, {strict, "strict"}});
    }

    // An engaged false switches the filter off; an empty optional leaves it alone. Assign it only
    // when the user changed it.
    std::optional<bool> adFilter;
    std::optional<QString> name;
    std::optional<PhishingProtectionPayload> phishingProtection;

    // The list names the three members, and those left empty are skipped in writing. Setting just
    // the name gives an object with the single key "name".
    static constexpr auto jsonFields() {
        using S = UpdateDevicePayload;
        return fieldList(field("adFilter", &S::adFilter), field("name", &S::name),
                         field("phishingProtection", &S::phishingProtection));
    }
    bool operator==(const UpdateDevicePayload&) const = default;
};

struct DeviceConfigRequest {
    // Left empty when no dedicated IP is wanted; locationCode is a plain member and is given
    // either way.
    std::optional<QString> dedicatedIpId;
    QString locationCode;

    static constexpr auto jsonFields() {
        using S = DeviceConfigRequest;
        return fieldList(field("dedicatedIpId", &S::dedicatedIpId), field("locationCode", &S::locationCode));
    }
    bool operator==(const DeviceConfigRequest&) const = default;
};

// One server peer of a device configuration.
struct WireGuardPeer {
    // primary comes first and is the default, so a peer built by hand needs its role set when it
    // is a backup.
    enum class RolePayload { primary, backup };
    friend constexpr auto enumCasesOf(RolePayload) {
        using enum RolePayload;
        return caseTable<RolePayload>("WireGuardPeer.RolePayload",
                                      {{primary, "primary"}, {backup, "backup"}});
    }

    // WireGuard uses these ranges both to route outgoing packets and to filter incoming ones. One
    // range belongs to a single peer of an interface at a time, which matters when primary and
    // backup list the same ranges.
    QList<QString> allowedIps;
    QString endpoint;
    QString nodeId;
    // WireGuard counts this in seconds, and 0 turns keepalives off, which is also the default
    // here.
    qint64 persistentKeepalive = 0;
    QString publicKey;
    RolePayload role{};

    static constexpr auto jsonFields() {
        using S = WireGuardPeer;
        return fieldList(field("allowedIps", &S::allowedIps), field("endpoint", &S::endpoint),
                         field("nodeId", &S::nodeId), field("persistentKeepalive", &S::persistentKeepalive),
                         field("publicKey", &S::publicKey), field("role", &S::role));
    }
    bool operator==(const WireGuardPeer&) const = default;
};

// Addresses, dns and peers are plain lists that may be empty, so check that there is a peer before
// bringing up a tunnel.
struct DeviceConfig {
    std::optional<bool> adFilter;
    QList<QString> addresses;
    QString deviceId;
    QList<QString> dns;
    QString exitIp;
    QDateTime issuedAt;
    // An optional list has two kinds of nothing: absent, and present but empty. Test the optional
    // before looking at its size.
    std::optional<QList<QString>> pauseDns;
    QList<WireGuardPeer> peers;
    std::optional<QString> phishingProtection;
    // Has three states; treat only an engaged true as a downgrade.
    std::optional<bool> phishingProtectionDowngraded;
    std::optional<EnforcedBy> phishingProtectionEnforcedBy;

    static constexpr auto jsonFields() {
        using S = DeviceConfig;
        return fieldList(field("adFilter", &S::adFilter), field("addresses", &S::addresses),
                         field("deviceId", &S::deviceId), field("dns", &S::dns), field("exitIp", &S::exitIp),
                         field("issuedAt", &S::issuedAt), field("pauseDns", &S::pauseDns),
                         field("peers", &S::peers), field("phishingProtection", &S::phishingProtection),
                         field("phishingProtectionDowngraded", &S::phishingProtectionDowngraded),
                         field("phishingProtectionEnforcedBy", &S::phishingProtectionEnforcedBy));
    }
    bool operator==(const DeviceConfig&) const = default;
};

// A bearer credential of one device, with which it fetches its own configuration.
struct DeviceConfigToken {
    QDateTime expiresAt;
    // Whoever holds a bearer token can use it, so keep the value out of logs and compare expiresAt
    // with the current time before relying on it.
    QString token;

    static constexpr auto jsonFields() {
        return fieldList(field("expiresAt", &DeviceConfigToken::expiresAt),
                         field("token", &DeviceConfigToken::token));
    }
    bool operator==(const DeviceConfigToken&) const = default;
};

// The free data allowance as a placement reports it; a type of its own beside FreeAllowance.
struct DataAllowance {
    // A flag of its own beside the byte counts, so read it rather than deriving it: a default
    // object has 0 of 0 bytes used and is still not exhausted.
    bool exhausted = false;
    qint64 limitBytes = 0;
    // Empty when no reset is given, so a countdown has to cope with having no end.
    std::optional<QDateTime> resetsAt;
    qint64 usedBytes = 0;

    static constexpr auto jsonFields() {
        using S = DataAllowance;
        return fieldList(field("exhausted", &S::exhausted), field("limitBytes", &S::limitBytes),
                         field("resetsAt", &S::resetsAt), field("usedBytes", &S::usedBytes));
    }
    bool operator==(const DataAllowance&) const = default;
};

// Whether a connected device stays on its server or moves, and when its tunnel must stop.
// "action" and the protection levels stay free texts; the stop reason is a closed list.
struct DevicePlacement {
    enum class StopReasonPayload { dataAllowanceExhausted, deviceLimit, locationNotIncluded };
    friend constexpr auto enumCasesOf(StopReasonPayload) {
        using enum StopReasonPayload;
        // The three texts are snake_case forms of the enumerators, as deviceLimit is
        // "device_limit". A new reason needs both an enumerator and a pair here.
        return caseTable<StopReasonPayload>("DevicePlacement.StopReasonPayload",
                                            {{dataAllowanceExhausted, "data_allowance_exhausted"},
                                             {deviceLimit, "device_limit"},
                                             {locationNotIncluded, "location_not_included"}});
    }

    QString action;
    std::optional<bool> adFilter;
    // A delay in seconds, not a moment. It defaults to 0, so a timer fed from an unfilled
    // placement would fire at once.
    qint64 checkAfterSeconds = 0;
    std::optional<DataAllowance> dataAllowance;
    // Optional here but a plain list in DeviceConfig: an absent value gives no new servers, which
    // differs from an engaged empty list.
    std::optional<QList<QString>> dns;
    std::optional<QList<QString>> pauseDns;
    std::optional<QString> phishingProtection;
    std::optional<bool> phishingProtectionDowngraded;
    std::optional<EnforcedBy> phishingProtectionEnforcedBy;
    // Free text beside the closed stopReason; the two are separate members and either may be
    // present without the other.
    std::optional<QString> reason;
    // A moment rather than a delay, unlike checkAfterSeconds. Empty means no stop is announced.
    std::optional<QDateTime> stopAt;
    // An optional enum, so having no reason is distinct from dataAllowanceExhausted, the first
    // enumerator.
    std::optional<StopReasonPayload> stopReason;

    static constexpr auto jsonFields() {
        using S = DevicePlacement;
        return fieldList(field("action", &S::action), field("adFilter", &S::adFilter),
                         field("checkAfterSeconds", &S::checkAfterSeconds),
                         field("dataAllowance", &S::dataAllowance), field("dns", &S::dns),
                         field("pauseDns", &S::pauseDns), field("phishingProtection", &S::phishingProtection),
                         field("phishingProtectionDowngraded", &S::phishingProtectionDowngraded),
                         field("phishingProtectionEnforcedBy", &S::phishingProtectionEnforcedBy),
                         field("reason", &S::reason), field("stopAt", &S::stopAt),
                         field("stopReason", &S::stopReason));
    }
    bool operator==(const DevicePlacement&) const = default;
};

// The caller's public address. `protected` is a C++ keyword, hence the trailing underscore.
struct ExitIp {
    std::optional<QString> city;
    std::optional<QString> countryCode;
    QString ip;
    std::optional<QString> locationCode;
    // Starts as false, so an address that has not been filled in is not shown as protected.
    bool protected_ = false;

    static constexpr auto jsonFields() {
        using S = ExitIp;
        // The JSON key stays "protected" because the key is a literal independent of the member's
        // name; adding the underscore to the key would break the match.
        return fieldList(field("city", &S::city), field("countryCode", &S::countryCode), field("ip", &S::ip),
                         field("locationCode", &S::locationCode), field("protected", &S::protected_));
    }
    bool operator==(const ExitIp&) const = default;
};

using DataDevice = Data<Device>;
using DataDeviceList = Data<DeviceList>;
using DataDeviceConfig = Data<DeviceConfig>;
using DataDeviceConfigToken = Data<DeviceConfigToken>;
using DataDevicePlacement = Data<DevicePlacement>;
using DataExitIp = Data<ExitIp>;

} // namespace corvane::Components::Schemas
