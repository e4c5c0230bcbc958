/*
 * Builds a network path from the kernel's text files. currentPath() parses the IPv4 and IPv6
 * routing tables into default routes, orders their interface names by metric, then reads each
 * link's sysfs entries and keeps the links that can carry traffic, with their kind, index and
 * addresses. Parsing, ordering and classifying are free functions without file access, so they
 * work on plain text and values. The reader stores only its two root directories, so each call
 * reads everything afresh.
 */
#include "Network/LinuxNetworkReader.h"

#include "Log/Logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>

#include <algorithm>

namespace corvane::platform {

namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("network"));
    return logger;
}

// Route flags of <linux/route.h> and <linux/ipv6_route.h>.
constexpr quint32 routeUp = 0x0001;
constexpr quint32 routeReject = 0x0200;

// Link flags and hardware types of <linux/if.h> and <linux/if_arp.h>.
constexpr quint32 linkUp = 0x1;
constexpr quint32 linkLoopback = 0x8;
constexpr int arpEther = 1;
constexpr int arpPPP = 512;
constexpr int arpRawIP = 519;
constexpr int arpTunnel = 768;
constexpr int arpTunnel6 = 769;
constexpr int arpLoopback = 772;
constexpr int arpSit = 776;
constexpr int arpIPGRE = 778;
constexpr int arpIP6GRE = 823;
constexpr int arpNone = 65534;

// Empty for a field that isn't a hexadecimal number, so that callers can tell a malformed field
// from a real 0.
std::optional<quint32> hex(const QByteArray& field) {
    bool ok = false;
    const quint32 value = field.toUInt(&ok, 16);
    return ok ? std::optional(value) : std::nullopt;
}

// Runs of tabs and spaces collapse to one space first, so column padding yields no empty fields; a
// blank line gives a single empty field, which the callers' size checks reject.
QList<QByteArray> fields(const QByteArray& line) {
    return line.simplified().split(' ');
}

// A kernel interface name is never empty and never holds a slash; anything else is not read.
bool isPlainInterfaceName(const QString& name) {
    // Linux allows at most 15 characters. The two dot names hold no slash but would lead to
    // another directory once joined to the sysfs path.
    return !name.isEmpty() && name.size() < 16 && !name.contains(QLatin1Char('/')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

// Keeps a file that can't be opened (empty optional) apart from one that is open but empty;
// linkFacts() relies on this to tell whether a link exists.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

QList<DefaultRoute> parseIPv4DefaultRoutes(const QByteArray& text) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT
    QList<DefaultRoute> routes;
    const QList<QByteArray> lines = text.split('\n');
    // Starts at 1 to skip the column titles.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = fields(lines[i]);
        if (f.size() < 8)
            continue;
        const auto destination = hex(f[1]);
        const auto flags = hex(f[3]);
        // The metric is decimal here, while the IPv6 table writes it in hexadecimal; text that
        // isn't a number counts as 0.
        const auto metric = f[6].toUInt();
        const auto mask = hex(f[7]);
        // An empty optional compares unequal to 0, so a destination or mask that failed to parse
        // also skips the line. Flags 0003 pass, as bit 0x0001 is set and 0x0200 is not; 0201 is a
        // reject route and is skipped.
        if (destination != 0u || mask != 0u || !flags || !(*flags & routeUp) || (*flags & routeReject))
            continue;
        routes.append({QString::fromLatin1(f[0]), metric});
    }
    return routes;
}

QList<DefaultRoute> parseIPv6DefaultRoutes(const QByteArray& text) {
    // destination prefix-length source prefix-length next-hop metric refcnt use flags device
    QList<DefaultRoute> routes;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = fields(line);
        if (f.size() < 10)
            continue;
        const auto prefixLength = hex(f[1]);
        // Hexadecimal: 00000400 is metric 1024.
        const auto metric = hex(f[5]);
        const auto flags = hex(f[8]);
        // The address is written as 32 hex digits without colons, so the default destination is 32
        // zeros; with prefix length 0 it covers every address.
        if (f[0] != QByteArray(32, '0') || prefixLength != 0u || !metric || !flags || !(*flags & routeUp) ||
            (*flags & routeReject))
            continue;
        routes.append({QString::fromLatin1(f[9]), *metric});
    }
    return routes;
}

// Sorting before removing duplicates leaves each interface at the place of its lowest metric:
// wlan0 600, eth0 100, wlan0 1024 gives eth0, wlan0. The sort must be stable to keep table order
// among equal metrics, which puts IPv4 routes first as currentPath() passes them.
QStringList interfacesByPreference(QList<DefaultRoute> routes) {
    std::stable_sort(routes.begin(), routes.end(),
                     [](const DefaultRoute& a, const DefaultRoute& b) { return a.metric < b.metric; });
    QStringList names;
    for (const DefaultRoute& route : routes)
        if (!names.contains(route.interfaceName))
            names.append(route.interfaceName);
    return names;
}

// The order of the tests matters, because the hardware type alone is ambiguous: Wi-Fi and tap
// devices also report Ethernet. The specific signs are therefore checked first, and the switch
// sees only what they left over. A link with arpType 1 and wireless set returns wifi and never
// reaches the arpEther case.
InterfaceType classifyLink(const LinkFacts& facts) {
    if (facts.arpType == arpLoopback || (facts.flags & linkLoopback))
        return InterfaceType::loopback;
    // tap devices look like Ethernet; what tun/tap and WireGuard carry is a tunnel's traffic.
    if (facts.tunTap || facts.devType == QLatin1String("wireguard"))
        return InterfaceType::other;
    if (facts.wireless || facts.devType == QLatin1String("wlan"))
        return InterfaceType::wifi;
    if (facts.devType == QLatin1String("wwan") || facts.arpType == arpRawIP)
        return InterfaceType::cellular;
    switch (facts.arpType) {
    case arpEther:
        return InterfaceType::wiredEthernet;
    case arpNone:
    case arpPPP:
    case arpTunnel:
    case arpTunnel6:
    case arpSit:
    case arpIPGRE:
    case arpIP6GRE:
        return InterfaceType::other;
    default:
        return InterfaceType::unknown;
    }
}

bool isLinkAvailable(const LinkFacts& facts) {
    if (!(facts.flags & linkUp))
        return false;
    // "unknown" is what tunnels and drivers without carrier reporting say; "dormant" is a Wi-Fi
    // link that has not joined a network.
    return facts.operState == QLatin1String("up") || facts.operState == QLatin1String("unknown");
}

LinuxNetworkReader::LinuxNetworkReader(QString procRoot, QString sysRoot)
    : m_procRoot(std::move(procRoot)), m_sysRoot(std::move(sysRoot)) {}

std::optional<LinkFacts> LinuxNetworkReader::linkFacts(const QString& interfaceName) const {
    if (!isPlainInterfaceName(interfaceName))
        return std::nullopt;
    const QDir link(m_sysRoot + QStringLiteral("/class/net/") + interfaceName);
    // This file decides whether the link exists; the others may be missing and then leave empty,
    // zero or false values.
    const auto type = readFile(link.filePath(QStringLiteral("type")));
    if (!type)
        return std::nullopt;
    LinkFacts facts;
    bool ok = false;
    facts.arpType = type->trimmed().toInt(&ok);
    if (!ok)
        facts.arpType = -1;
    // The text carries a 0x prefix, which base 16 accepts: 0x1003 has bit 0x1 set, so the link is
    // up. A missing file gives 0, which isLinkAvailable() treats as down.
    facts.flags =
        readFile(link.filePath(QStringLiteral("flags"))).value_or(QByteArray()).trimmed().toUInt(&ok, 16);
    facts.operState = QString::fromLatin1(
        readFile(link.filePath(QStringLiteral("operstate"))).value_or(QByteArray()).trimmed());
    for (const QByteArray& line :
         readFile(link.filePath(QStringLiteral("uevent"))).value_or(QByteArray()).split('\n'))
        if (line.startsWith("DEVTYPE="))
            facts.devType = QString::fromLatin1(line.mid(8).trimmed());
    facts.wireless = QFileInfo::exists(link.filePath(QStringLiteral("wireless"))) ||
                     QFileInfo::exists(link.filePath(QStringLiteral("phy80211")));
    facts.tunTap = QFileInfo::exists(link.filePath(QStringLiteral("tun_flags")));
    return facts;
}

NetworkPath LinuxNetworkReader::currentPath() const {
    const auto v4 = readFile(m_procRoot + QStringLiteral("/net/route"));
    const auto v6 = readFile(m_procRoot + QStringLiteral("/net/ipv6_route"));
    // One missing table is normal, for instance where IPv6 is disabled, so only the loss of both
    // is logged; the result is then an unsatisfied path.
    if (!v4 && !v6)
        log().warning(QStringLiteral("Can't read the routing table"));
    QList<DefaultRoute> routes = parseIPv4DefaultRoutes(v4.value_or(QByteArray()));
    routes.append(parseIPv6DefaultRoutes(v6.value_or(QByteArray())));

    NetworkPath path;
    for (const QString& name : interfacesByPreference(routes)) {
        const auto facts = linkFacts(name);
        // A route can outlive its link between the two reads, and a link can be up without a
        // carrier; such names are passed over and the next preferred one is tried.
        if (!facts || !isLinkAvailable(*facts))
            continue;
        NetworkInterface interface;
        interface.name = name;
        interface.type = classifyLink(*facts);
        interface.index =
            readFile(m_sysRoot + QStringLiteral("/class/net/") + name + QStringLiteral("/ifindex"))
                .value_or(QByteArray())
                .trimmed()
                .toInt();
        // An interface that Qt doesn't find has no entries, so the address list stays empty while
        // the interface remains in the path.
        for (const QNetworkAddressEntry& entry : QNetworkInterface::interfaceFromName(name).addressEntries())
            interface.addresses.append(entry.ip());
        path.availableInterfaces.append(interface);
    }
    path.status = path.availableInterfaces.isEmpty() ? NetworkPath::Status::unsatisfied
                                                     : NetworkPath::Status::satisfied;
    return path;
}

} // namespace corvane::platform
