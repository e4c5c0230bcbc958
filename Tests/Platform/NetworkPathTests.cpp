/*
 * Tests how the machine's network path is found, filtered and used. The reader tests feed routing
 * tables and a made-up sysfs tree through the parsers, the link classification and finally
 * currentPath(), which joins them. The monitor tests watch the pathUpdated signal through an event
 * loop, first with scripted paths and then with this machine's own. The last test binds UDP
 * sockets to an interface and asks the system what they ended up bound to.
 */
#include "Network/FakePathMonitor.h"
#include "Network/InterfaceBinding.h"
#include "Network/LinuxNetworkReader.h"
#include "Network/LinuxPathMonitor.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>

using namespace corvane::platform;

namespace {

// Text as the kernel writes it (columns padded, trailing spaces kept).
const QByteArray ipv4Routes =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT  \n"
    "vpntest0\t00000000\t00000000\t0001\t0\t0\t50\t00000000\t0\t0\t0   \n"
    "tun0\t00000000\t00000000\t0001\t0\t0\t0\t00000080\t0\t0\t0   \n"
    "ethtest0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0 \n"
    "wltest0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0 \n"
    "eth1\t00000000\t0101A8C0\t0002\t0\t0\t1\t00000000\t0\t0\t0 \n"
    "blk0\t00000000\t00000000\t0201\t0\t0\t2\t00000000\t0\t0\t0 \n"
    "ethtest0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0 \n";

// Unlike the IPv4 table, this one has no header, puts the interface last and writes its numbers in
// hex: metric 00000258 is 600 and 00000020 is 32. The first row is a /64 prefix (hex 40) and so no
// default route.
const QByteArray ipv6Routes =
    "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001  ethtest0\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000258 00000002 00000000 00000003   wltest0\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000020 00000002 00000000 00000003   wwtest0\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

// Creates the folders on the way, so callers can name any depth. A failed ASSERT leaves only this
// helper, not the test that called it.
void write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A /sys/class/net entry; `extra` names marker files or folders (wireless, tun_flags).
void addLink(const QString& sys, const QString& name, int type, const char* flags, const char* operState,
             int index, const char* devType = nullptr, const QStringList& markers = {}) {
    const QString dir = sys + QStringLiteral("/class/net/") + name;
    write(dir + QStringLiteral("/type"), QByteArray::number(type) + '\n');
    write(dir + QStringLiteral("/flags"), QByteArray(flags) + '\n');
    write(dir + QStringLiteral("/operstate"), QByteArray(operState) + '\n');
    write(dir + QStringLiteral("/ifindex"), QByteArray::number(index) + '\n');
    QByteArray uevent = "INTERFACE=" + name.toLatin1() + "\nIFINDEX=" + QByteArray::number(index) + '\n';
    // Without a devType the DEVTYPE line is left out altogether, which is how the plain Ethernet
    // link in the path test is described.
    if (devType)
        uevent += "DEVTYPE=" + QByteArray(devType) + '\n';
    write(dir + QStringLiteral("/uevent"), uevent);
    for (const QString& marker : markers)
        QDir().mkpath(dir + QLatin1Char('/') + marker);
}

// The address list is left empty. This matches what the reader reports for the invented link
// names, which have no addresses on the machine.
NetworkInterface link(const char* name, InterfaceType type, int index = 1) {
    return NetworkInterface{QString::fromLatin1(name), index, type, {}};
}

} // namespace

TEST(LinuxNetworkReader, DefaultRoutesAreTheUpRoutesToEverywhere) {
    EXPECT_EQ(parseIPv4DefaultRoutes(ipv4Routes),
              (QList<DefaultRoute>{{"vpntest0", 50}, {"ethtest0", 100}, {"wltest0", 600}}))
        << "not a half-range route, not a route that is down or rejects";
    EXPECT_EQ(parseIPv6DefaultRoutes(ipv6Routes), (QList<DefaultRoute>{{"wltest0", 600}, {"wwtest0", 32}}))
        << "not the kernel's unreachable route on lo";
    // Empty or malformed tables give an empty list, not an error.
    EXPECT_TRUE(parseIPv4DefaultRoutes("").isEmpty());
    EXPECT_TRUE(parseIPv4DefaultRoutes("garbage\nwith no\tcolumns\n").isEmpty());
    EXPECT_TRUE(parseIPv6DefaultRoutes("0 0 0\n").isEmpty());

    // Sorted, the metrics run wlan0 50, eth0 100, usb0 100, wlan0 600. The second wlan0 is
    // dropped, so a link ranks by its best route.
    EXPECT_EQ(interfacesByPreference({{"wlan0", 600}, {"eth0", 100}, {"wlan0", 50}, {"usb0", 100}}),
              (QStringList{"wlan0", "eth0", "usb0"}))
        << "lowest metric first, equal metrics in table order, each name once";
}

TEST(LinuxNetworkReader, ClassifiesLinksByWhatSysfsSays) {
    // The facts are, in order, the link type number, the flags, the operational state, the device
    // type, and whether the wireless folder and the tun marker exist. Type number 1 is shared by
    // Ethernet, Wi-Fi, broadband and tap rows, so the other facts have to be weighed before it can
    // mean wired. The tap row differs from the Ethernet row in its last field alone.
    const struct {
        const char* name;
        LinkFacts facts;
        InterfaceType type;
    } cases[] = {
        {"lo", {772, 0x9, "unknown", {}, false, false}, InterfaceType::loopback},
        {"Ethernet", {1, 0x1003, "up", {}, false, false}, InterfaceType::wiredEthernet},
        {"bridge", {1, 0x1003, "up", "bridge", false, false}, InterfaceType::wiredEthernet},
        {"Wi-Fi by its wireless folder", {1, 0x1003, "up", {}, true, false}, InterfaceType::wifi},
        {"Wi-Fi by device type", {1, 0x1003, "up", "wlan", false, false}, InterfaceType::wifi},
        {"mobile broadband", {1, 0x1003, "up", "wwan", false, false}, InterfaceType::cellular},
        {"raw-IP modem", {519, 0x1091, "unknown", {}, false, false}, InterfaceType::cellular},
        {"WireGuard", {65534, 0x91, "unknown", "wireguard", false, false}, InterfaceType::other},
        {"tun", {65534, 0x1091, "unknown", {}, false, true}, InterfaceType::other},
        {"tap looks like Ethernet", {1, 0x1003, "up", {}, false, true}, InterfaceType::other},
        {"PPP", {512, 0x1091, "unknown", {}, false, false}, InterfaceType::other},
        {"GRE", {778, 0x91, "unknown", {}, false, false}, InterfaceType::other},
        {"InfiniBand", {32, 0x1003, "up", {}, false, false}, InterfaceType::unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyLink(c.facts), c.type) << c.name;

    // A link needs both the up bit, the lowest one, which 0x1002 lacks, and a usable state.
    // "unknown" counts as usable because tunnels, as in the table above, report it while they
    // work.
    const struct {
        quint32 flags;
        const char* operState;
        bool available;
    } availability[] = {
        {0x1003, "up", true},    {0x1091, "unknown", true},  {0x1002, "up", false},
        {0x1003, "down", false}, {0x1003, "dormant", false}, {0x1003, "lowerlayerdown", false},
    };
    for (const auto& a : availability)
        EXPECT_EQ(isLinkAvailable(LinkFacts{1, a.flags, QString::fromLatin1(a.operState), {}, false, false}),
                  a.available)
            << a.flags << " " << a.operState;
}

TEST(LinuxNetworkReader, PathListsTheAvailableDefaultRouteLinksPreferredFirst) {
    QTemporaryDir root;
    const QString proc = root.filePath(QStringLiteral("proc"));
    const QString sys = root.filePath(QStringLiteral("sys"));
    write(proc + QStringLiteral("/net/route"), ipv4Routes);
    write(proc + QStringLiteral("/net/ipv6_route"), ipv6Routes);
    // A VPN up over Wi-Fi, with the cable unplugged and a modem. Names no real machine has, as
    // addresses come from the machine itself.
    addLink(sys, QStringLiteral("vpntest0"), 65534, "0x91", "unknown", 9, "wireguard");
    // Has a default route with metric 100 but is down, so it must be missing from the result
    // although its route is still in the table.
    addLink(sys, QStringLiteral("ethtest0"), 1, "0x1003", "down", 2);
    addLink(sys, QStringLiteral("wltest0"), 1, "0x1003", "up", 3, "wlan", {QStringLiteral("wireless")});
    addLink(sys, QStringLiteral("wwtest0"), 1, "0x1003", "up", 5, "wwan");
    // Its only route is the unreachable one in the IPv6 table, so it must not be listed despite
    // having an entry here.
    addLink(sys, QStringLiteral("lo"), 772, "0x9", "unknown", 1);

    const NetworkPath path = LinuxNetworkReader(proc, sys).currentPath();
    EXPECT_EQ(path.status, NetworkPath::Status::satisfied);
    // Both tables are ranked together: wwtest0 32, vpntest0 50, ethtest0 100, wltest0 600. Taking
    // out the unplugged ethtest0 leaves these three. The index of each comes from its ifindex
    // file.
    EXPECT_EQ(path.availableInterfaces, (QList<NetworkInterface>{link("wwtest0", InterfaceType::cellular, 5),
                                                                 link("vpntest0", InterfaceType::other, 9),
                                                                 link("wltest0", InterfaceType::wifi, 3)}));

    // The links are still readable here; without routes they don't make a path.
    EXPECT_EQ(LinuxNetworkReader(root.filePath(QStringLiteral("none")), sys).currentPath(), NetworkPath{})
        << "an unreadable routing table is no path";
    EXPECT_FALSE(LinuxNetworkReader(proc, sys).linkFacts(QStringLiteral("../../etc")));
    // No such entry was made, so the reader answers with an empty optional and not with default
    // facts.
    EXPECT_FALSE(LinuxNetworkReader(proc, sys).linkFacts(QStringLiteral("eth9")));
}

TEST(PathMonitor, ProhibitedTypesNeverReachTheCaller) {
    const NetworkPath vpnOverWifi{NetworkPath::Status::satisfied,
                                  {link("wg0", InterfaceType::other), link("lo", InterfaceType::loopback),
                                   link("wlan0", InterfaceType::wifi),
                                   link("eth0", InterfaceType::wiredEthernet)}};
    const NetworkPath tunnelOnly{NetworkPath::Status::satisfied, {link("tun0", InterfaceType::other)}};
    FakePathMonitor monitor({vpnOverWifi, tunnelOnly});
    // Set before start(), so that the first path is already filtered.
    monitor.setProhibitedInterfaceTypes({InterfaceType::other, InterfaceType::loopback});
    QSignalSpy updates(&monitor, &PathMonitor::pathUpdated);
    monitor.start();
    // Updates come later through the event loop, so a caller isn't called back while it is still
    // inside start().
    EXPECT_EQ(updates.count(), 0) << "never from within start()";
    ASSERT_TRUE(updates.wait(5000));
    // Both updates may arrive during the first wait. Waiting again would then time out and fail
    // the test, so it is done only when one is still due.
    if (updates.count() < 2) {
        ASSERT_TRUE(updates.wait(5000));
    }
    // The permitted links keep their order, Wi-Fi before Ethernet, and the status stays satisfied.
    EXPECT_EQ(
        updates[0][0].value<NetworkPath>(),
        (NetworkPath{NetworkPath::Status::satisfied,
                     {link("wlan0", InterfaceType::wifi), link("eth0", InterfaceType::wiredEthernet)}}));
    // Nothing is left once the tunnel is removed, so the status must change as well: a satisfied
    // path with an empty list would differ from NetworkPath{}.
    EXPECT_EQ(updates[1][0].value<NetworkPath>(), NetworkPath{}) << "a path only a tunnel carries is none";
}

TEST(PathMonitor, NothingArrivesAfterCancel) {
    FakePathMonitor monitor({NetworkPath{}});
    QSignalSpy updates(&monitor, &PathMonitor::pathUpdated);
    monitor.start();
    monitor.cancel();
    QSignalSpy later(&monitor, &QObject::objectNameChanged);
    // Serves as a marker. The rename is scheduled after start() and cancel(), so waiting for its
    // signal lets the event loop run and gives an update that slipped past the cancel a chance to
    // show up before the count is checked.
    QTimer::singleShot(0, &monitor, [&] { monitor.setObjectName(QStringLiteral("after")); });
    ASSERT_TRUE(later.wait(5000));
    EXPECT_EQ(updates.count(), 0);
    EXPECT_TRUE(monitor.wasCancelled());
}

TEST(LinuxPathMonitor, ReportsThisMachinesDefaultRouteLinks) {
    LinuxPathMonitor monitor;
    QSignalSpy updates(&monitor, &PathMonitor::pathUpdated);
    monitor.start();
    // A first report is due even when nothing changes on the network, and also on a machine
    // without a default route.
    ASSERT_TRUE(updates.wait(5000));
    const auto path = updates[0][0].value<NetworkPath>();

    QFile v4(QStringLiteral("/proc/net/route"));
    QFile v6(QStringLiteral("/proc/net/ipv6_route"));
    ASSERT_TRUE(v4.open(QIODevice::ReadOnly));
    // The expected names are worked out from the live tables with the parsers tested above, as no
    // fixed list could suit every machine.
    QList<DefaultRoute> routes = parseIPv4DefaultRoutes(v4.readAll());
    // This table can be absent where IPv6 is turned off, so only the IPv4 one is required.
    if (v6.open(QIODevice::ReadOnly))
        routes += parseIPv6DefaultRoutes(v6.readAll());
    const QStringList routed = interfacesByPreference(routes);
    // Checked in one direction only: a link with a default route may be down and rightly missing
    // from the path, but a reported link without such a route is an error.
    for (const NetworkInterface& interface : path.availableInterfaces) {
        EXPECT_TRUE(routed.contains(interface.name)) << interface.name.toStdString();
        EXPECT_EQ(interface.index, QNetworkInterface::interfaceIndexFromName(interface.name));
    }
    // Holds offline too, where the list is empty and the path must not be satisfied.
    EXPECT_EQ(path.status == NetworkPath::Status::satisfied, !path.availableInterfaces.isEmpty());
}

TEST(InterfaceBinding, TiesTheSocketToTheDeviceOrItsAddress) {
    // Reads the device name back from the kernel. The buffer starts zeroed, so a socket tied to no
    // device gives an empty name.
    const auto boundDevice = [](const QUdpSocket& socket) {
        char name[32] = {};
        socklen_t length = sizeof name;
        ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_BINDTODEVICE, name, &length);
        return QString::fromLatin1(name);
    };

    QUdpSocket onLoopback;
    // The IPv6 address comes first on purpose: taking the first address and not the one of the
    // requested protocol would fail the check below.
    const NetworkInterface lo{
        QStringLiteral("lo"),
        1,
        InterfaceType::loopback,
        {QHostAddress(QHostAddress::LocalHostIPv6), QHostAddress(QHostAddress::LocalHost)}};
    ASSERT_TRUE(bindToInterface(onLoopback, lo, QAbstractSocket::IPv4Protocol));
    EXPECT_EQ(onLoopback.localAddress(), QHostAddress(QHostAddress::LocalHost))
        << "the address of the protocol";
    EXPECT_EQ(boundDevice(onLoopback), QStringLiteral("lo"));

    // No such device: only its address can hold the traffic, and without one nothing can.
    QUdpSocket byAddress;
    // Has an IPv4 address only, so the same interface serves for the case that succeeds and, asked
    // for IPv6, for the one that must be refused.
    const NetworkInterface ghost{
        QStringLiteral("ghost0"), 77, InterfaceType::wifi, {QHostAddress(QHostAddress::LocalHost)}};
    EXPECT_TRUE(bindToInterface(byAddress, ghost, QAbstractSocket::IPv4Protocol));
    EXPECT_EQ(byAddress.localAddress(), QHostAddress(QHostAddress::LocalHost));

    QUdpSocket unheld;
    EXPECT_FALSE(bindToInterface(unheld, ghost, QAbstractSocket::IPv6Protocol));
}
