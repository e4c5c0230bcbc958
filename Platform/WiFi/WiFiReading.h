#pragma once

#include <QString>

#include <optional>

namespace corvane::platform {

// The Wi-Fi network the computer is on, as the system reports it.
struct WiFiReading {
    QString ssid;                 // never empty
    std::optional<QString> bssid; // the access point's hardware address as reported; absent when unknown
    bool secured = false;         // false for open, enhanced-open and unknown security

    bool operator==(const WiFiReading&) const = default;
};

} // namespace corvane::platform
