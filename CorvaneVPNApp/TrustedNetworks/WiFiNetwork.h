#pragma once

#include "Support/ValueHash.h"

#include <QString>

#include <optional>

namespace corvane {

namespace platform {
struct WiFiReading;
}

// The Wi-Fi this computer is on, as the platform reports it.
struct WiFiNetwork {
    QString ssid;                 // never empty: the platform reports no network otherwise
    std::optional<QString> bssid; // the router's address, normalised; absent when not reported
    bool secured = false;         // false for open, enhanced open and unknown security

    WiFiNetwork() = default;
    // A given router address is stored normalised.
    WiFiNetwork(QString ssid, std::optional<QString> bssid, bool secured);
    static WiFiNetwork fromReading(const platform::WiFiReading& reading);

    // Lower case, empty pieces dropped, every one-digit piece padded: "A:B::C" -> "0a:0b:0c".
    static QString normalizeBSSID(const QString& bssid);

    bool operator==(const WiFiNetwork&) const = default;
};

inline size_t qHash(const WiFiNetwork& network, size_t seed = 0) {
    return hashFields(seed, network.ssid, network.bssid, network.secured);
}

} // namespace corvane
