#pragma once

// Push notifications: the account's installations, what this app registers, and which kinds the
// user wants.

#include "Coding/RawValue.h"
#include "Support/ValueHash.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

enum class PushPlatform { ios, macos, android };

template <>
inline constexpr auto enumCases<PushPlatform> = std::to_array<EnumCase<PushPlatform>>({
    {PushPlatform::ios, "ios"},
    {PushPlatform::macos, "macos"},
    {PushPlatform::android, "android"},
});
template <> inline constexpr std::string_view enumName<PushPlatform> = "PushPlatform";

QString symbolName(PushPlatform platform); // a system symbol name, "laptopcomputer"

// One app installation that receives the account's push notifications. Identified by `id`.
struct PushInstallation {
    QString id;
    PushPlatform platform = PushPlatform::ios;
    QString label;
    QString appVersion;
    bool enabled = false;      // switched by the user per installation
    bool osPermission = false; // the device lets the app show notifications
    bool isCurrent = false;    // this app on this Mac
    QDateTime lastSeenAt;

    bool operator==(const PushInstallation&) const = default;
};

// What this app registers with the service to receive push notifications.
struct PushRegistration {
    QString installationID; // made once and kept, so re-registering updates one installation
    QByteArray token;
    QString topic; // the bundle identifier
    bool sandbox = false;
    QString appVersion;
    bool osPermission = false;
    std::optional<QString> deviceID; // this Mac's VPN device, when it has one

    // The token as lower-case hexadecimal, two digits per byte, no separators.
    QString tokenHex() const;

    bool operator==(const PushRegistration&) const = default;
};

// Which kinds of push notification the user wants.
struct PushPreferences {
    bool security = false;
    bool account = false;
    bool renewal = false;
    bool announcements = false;

    bool operator==(const PushPreferences&) const = default;
};

inline size_t qHash(const PushInstallation& i, size_t seed = 0) {
    return hashFields(seed, i.id, i.platform, i.label, i.appVersion, i.enabled, i.osPermission, i.isCurrent,
                      i.lastSeenAt);
}
inline size_t qHash(const PushRegistration& r, size_t seed = 0) {
    return hashFields(seed, r.installationID, r.token, r.topic, r.sandbox, r.appVersion, r.osPermission,
                      r.deviceID);
}
inline size_t qHash(const PushPreferences& p, size_t seed = 0) {
    return hashFields(seed, p.security, p.account, p.renewal, p.announcements);
}

} // namespace corvane
