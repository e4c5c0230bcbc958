#pragma once

#include "Coding/Json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// One trusted Wi-Fi network: its name, the routers it was trusted on and whether it was secured.
struct TrustedNetwork {
    QString ssid;
    QList<QString> bssids; // normalised router addresses, in the order first seen
    std::optional<bool> secured;
    std::optional<QDateTime> addedAt;

    bool operator==(const TrustedNetwork&) const = default;

    const QString& id() const { return ssid; }
    // Added by name only (the older list of names): it can't be checked against its routers.
    bool needsDetails() const { return !secured || bssids.isEmpty(); }
};

size_t qHash(const TrustedNetwork& network, size_t seed = 0);

} // namespace corvane

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::TrustedNetwork> = fieldList(
    field("ssid", &corvane::TrustedNetwork::ssid), field("bssids", &corvane::TrustedNetwork::bssids),
    field("secured", &corvane::TrustedNetwork::secured), field("addedAt", &corvane::TrustedNetwork::addedAt));
