#pragma once

// Records that keep a running tunnel correct without the user's sign-in session: the service's
// placement advice, and the token with which the tunnel fetches fresh configurations itself.

#include "Coding/Json.h"
#include "Models/Protection.h"
#include "Support/ValueHash.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace corvane {

struct DevicePlacement {
    enum class Action { stay, move };

    Action action = Action::stay;
    std::optional<QString> reason;
    std::chrono::duration<double> checkAfter{0}; // before asking again
    std::optional<QDateTime> stopAt;
    // "data_allowance_exhausted", "device_limit" or "location_not_included", as the service sent it.
    std::optional<QString> stopReason;
    std::optional<QList<QString>> dns;
    std::optional<QList<QString>> pauseDNS;
    std::optional<AppliedProtection> protection;

    bool operator==(const DevicePlacement&) const = default;
};

template <>
inline constexpr auto enumCases<DevicePlacement::Action> = std::to_array<EnumCase<DevicePlacement::Action>>({
    {DevicePlacement::Action::stay, "stay"},
    {DevicePlacement::Action::move, "move"},
});
template <> inline constexpr std::string_view enumName<DevicePlacement::Action> = "DevicePlacement.Action";

// A bearer credential of this device for fetching its configuration. Stored (in the secret
// store) and handed to the tunnel as the JSON of jsonData().
struct DeviceConfigToken {
    static constexpr std::chrono::seconds renewalWindow{604800}; // seven days

    QString token;
    QDateTime expiresAt;

    // Less than seven days left, an expired token included.
    bool needsRenewal(const QDateTime& now) const;

    // Written and read with the tunnel coder (expiresAt to the whole second); both throw the
    // coder's error.
    QByteArray jsonData() const;
    static DeviceConfigToken fromJsonData(const QByteArray& bytes);

    bool operator==(const DeviceConfigToken&) const = default;
};

inline size_t qHash(const DevicePlacement& p, size_t seed = 0) {
    return hashFields(seed, p.action, p.reason, p.checkAfter, p.stopAt, p.stopReason, p.dns, p.pauseDNS,
                      p.protection);
}
inline size_t qHash(const DeviceConfigToken& t, size_t seed = 0) {
    return hashFields(seed, t.token, t.expiresAt);
}

} // namespace corvane

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::DeviceConfigToken> =
    fieldList(field("token", &DeviceConfigToken::token), field("expiresAt", &DeviceConfigToken::expiresAt));
