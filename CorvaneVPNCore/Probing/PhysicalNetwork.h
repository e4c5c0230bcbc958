#pragma once

#include "Network/NetworkInterface.h"
#include "Support/ValueHash.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace corvane {

namespace platform {
class PathMonitor;
}

// The physical network under the tunnel: the interface probes leave through, and the key under
// which their results are kept.
struct PhysicalNetwork {
    std::optional<platform::NetworkInterface> interface; // takes no part in equality
    QString interfaceName;                               // "wlan0"
    QString interfaceType; // "other", "wifi", "cellular", "ethernet", "loopback" or "unknown"

    // How long current() waits for the system's answer.
    static constexpr std::chrono::milliseconds currentDeadline{1000};

    static PhysicalNetwork fromInterface(const platform::NetworkInterface& interface);

    // The interface of the system's preferred path, tunnels and loopback left out; nothing when
    // there is none or the system gives no answer in time. Never fails.
    static QCoro::Task<std::optional<PhysicalNetwork>> current();
    // The same over a given monitor (started and cancelled here), waiting at most `deadline`.
    static QCoro::Task<std::optional<PhysicalNetwork>>
    current(platform::PathMonitor& monitor, std::chrono::milliseconds deadline = currentDeadline);

    // "wifi:" and 16 hex digits of the Wi-Fi name's digest when a name is given, else type:name.
    // The Wi-Fi name itself never appears in the key.
    QString networkKey(const std::optional<QString>& ssid) const;

    bool operator==(const PhysicalNetwork& other) const {
        return interfaceName == other.interfaceName && interfaceType == other.interfaceType;
    }
};

inline size_t qHash(const PhysicalNetwork& network, size_t seed = 0) {
    return hashFields(seed, network.interfaceName, network.interfaceType);
}

} // namespace corvane
