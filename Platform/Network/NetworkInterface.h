#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

namespace corvane::platform {

// The kinds of interface a path can run over. Tunnels and other virtual links are `other`;
// link kinds this layer does not recognise are `unknown`.
enum class InterfaceType { other, wifi, cellular, wiredEthernet, loopback, unknown };

// One network interface of the machine, as far as sending over it needs.
struct NetworkInterface {
    QString name; // "wlan0"
    int index = 0;
    InterfaceType type = InterfaceType::unknown;
    QList<QHostAddress> addresses; // its own addresses, candidates for a source address

    bool operator==(const NetworkInterface&) const = default;
};

// The state of the network as seen from one vantage point: whether traffic can leave at all, and
// over which interfaces, the preferred one first.
struct NetworkPath {
    enum class Status { satisfied, unsatisfied };

    Status status = Status::unsatisfied;
    QList<NetworkInterface> availableInterfaces;

    bool operator==(const NetworkPath&) const = default;
};

} // namespace corvane::platform
