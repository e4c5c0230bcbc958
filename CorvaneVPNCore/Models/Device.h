#pragma once

#include "Models/Protection.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// The operating system of a device.
enum class DevicePlatform { android, ios, macos, windows, linux };

template <>
inline constexpr auto enumCases<DevicePlatform> = std::to_array<EnumCase<DevicePlatform>>({
    {DevicePlatform::android, "android"},
    {DevicePlatform::ios, "ios"},
    {DevicePlatform::macos, "macos"},
    {DevicePlatform::windows, "windows"},
    {DevicePlatform::linux, "linux"},
});
template <> inline constexpr std::string_view enumName<DevicePlatform> = "DevicePlatform";

QString displayName(DevicePlatform platform); // "macOS"

// One device registered to the account, as the service reports it. Identified by `id`.
struct Device {
    enum class State { connected, idle, revoked };

    QString id;
    QString name;
    DevicePlatform platform = DevicePlatform::macos;
    QString appVersion;
    State state = State::idle;
    std::optional<QDateTime> lastHandshakeAt;
    std::optional<QString> lastLocationCode;
    bool usesDedicatedIP = false;
    QDateTime createdAt;
    std::optional<DeviceProtection> protection;

    bool operator==(const Device&) const = default;
};

template <>
inline constexpr auto enumCases<Device::State> = std::to_array<EnumCase<Device::State>>({
    {Device::State::connected, "connected"},
    {Device::State::idle, "idle"},
    {Device::State::revoked, "revoked"},
});
template <> inline constexpr std::string_view enumName<Device::State> = "Device.State";

// The account's devices with the service's own count against the device limit.
struct DeviceList {
    QList<Device> devices; // in the service's order
    qint64 used = 0;       // as the service counts, not recomputed from devices
    qint64 limit = 0;

    bool operator==(const DeviceList&) const = default;
};

inline size_t qHash(const Device& d, size_t seed = 0) {
    return hashFields(seed, d.id, d.name, d.platform, d.appVersion, d.state, d.lastHandshakeAt,
                      d.lastLocationCode, d.usesDedicatedIP, d.createdAt, d.protection);
}
inline size_t qHash(const DeviceList& l, size_t seed = 0) {
    return hashFields(seed, l.devices, l.used, l.limit);
}

} // namespace corvane
