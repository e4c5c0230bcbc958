#pragma once

#include "Network/NetworkInterface.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace corvane::platform {

// A default route of the main routing table.
struct DefaultRoute {
    QString interfaceName;
    quint32 metric = 0;

    bool operator==(const DefaultRoute&) const = default;
};

// The default routes listed in the text of /proc/net/route: destination and mask 0, route up.
QList<DefaultRoute> parseIPv4DefaultRoutes(const QByteArray& text);
// The default routes listed in the text of /proc/net/ipv6_route: destination ::/0, route up, not
// a reject route (the kernel keeps an unreachable ::/0 on lo).
QList<DefaultRoute> parseIPv6DefaultRoutes(const QByteArray& text);
// Interface names in order of preference: lowest metric first, the earlier route among equals.
QStringList interfacesByPreference(QList<DefaultRoute> routes);

// What sysfs tells about one link.
struct LinkFacts {
    int arpType = -1;      // ARPHRD_* in /sys/class/net/<name>/type
    quint32 flags = 0;     // IFF_* in .../flags
    QString operState;     // .../operstate: "up", "down", "unknown" (tunnels, lo), "dormant" …
    QString devType;       // DEVTYPE= in .../uevent: "wlan", "wwan", "wireguard", "bridge" …
    bool wireless = false; // .../wireless or .../phy80211 exists
    bool tunTap = false;   // .../tun_flags exists

    bool operator==(const LinkFacts&) const = default;
};

InterfaceType classifyLink(const LinkFacts& facts);
// Up and not known to be without a carrier: a link that can take traffic now.
bool isLinkAvailable(const LinkFacts& facts);

// Reads the machine's default routes and links from procfs and sysfs (roots replaceable so that
// a test can point at a prepared tree); addresses come from QNetworkInterface.
class LinuxNetworkReader {
public:
    explicit LinuxNetworkReader(QString procRoot = QStringLiteral("/proc"),
                                QString sysRoot = QStringLiteral("/sys"));

    // The available interfaces that carry a default route, preferred first; satisfied when there
    // is at least one.
    NetworkPath currentPath() const;
    // Absent when the link does not exist.
    std::optional<LinkFacts> linkFacts(const QString& interfaceName) const;

private:
    QString m_procRoot;
    QString m_sysRoot;
};

} // namespace corvane::platform
