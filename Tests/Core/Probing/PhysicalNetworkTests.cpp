/*
 * Covers how a physical network is named, compared, turned into a string key and picked out of the
 * system's network paths. The detection tests hand a fake monitor a scripted list of path updates,
 * await the task through a local helper, and then ask the monitor whether it was started and
 * cancelled. That order matters, because the cancellation checks describe the state after the
 * answer has arrived. The last test runs against the real system, so it asserts only what must
 * hold on whatever machine it runs on.
 */
#include "Probing/PhysicalNetwork.h"

#include "AwaitTask.h"
#include "Network/FakePathMonitor.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace corvane;
using platform::FakePathMonitor;
using platform::InterfaceType;
using platform::NetworkInterface;
using platform::NetworkPath;

namespace {

// The index matters only where whole interfaces are compared, so callers that don't care leave it
// at 3.
NetworkInterface link(const char* name, InterfaceType type, int index = 3) {
    return NetworkInterface{QString::fromLatin1(name), index, type, {}};
}

NetworkPath satisfied(QList<NetworkInterface> interfaces) {
    return NetworkPath{NetworkPath::Status::satisfied, std::move(interfaces)};
}

// Blocks until the task has finished. The monitor is passed by reference and belongs to the test,
// so its start count and cancellation can still be read after this returns.
std::optional<PhysicalNetwork>
current(FakePathMonitor& monitor, std::chrono::milliseconds deadline = PhysicalNetwork::currentDeadline) {
    return test::await(PhysicalNetwork::current(monitor, deadline));
}

} // namespace

TEST(PhysicalNetwork, NamesEachInterfaceKind) {
    const std::pair<InterfaceType, const char*> words[] = {
        {InterfaceType::other, "other"},       {InterfaceType::wifi, "wifi"},
        {InterfaceType::cellular, "cellular"}, {InterfaceType::wiredEthernet, "ethernet"},
        {InterfaceType::loopback, "loopback"}, {InterfaceType::unknown, "unknown"},
    };
    for (const auto& [type, word] : words) {
        const PhysicalNetwork network = PhysicalNetwork::fromInterface(link("en0", type));
        EXPECT_EQ(network.interfaceType, QString::fromLatin1(word));
        EXPECT_EQ(network.interfaceName, QStringLiteral("en0"));
        // The handle needs its own check, because comparing two PhysicalNetwork values would not
        // notice a wrong one.
        EXPECT_EQ(network.interface, link("en0", type));
    }
}

// One value carries a handle with index 7 and the other has none, yet they must be equal, hash
// alike and collapse to one set entry. If the hash took in the handle, equal values could land in
// different buckets and the set could keep both.
TEST(PhysicalNetwork, EqualityIgnoresTheInterfaceHandle) {
    const PhysicalNetwork handled = PhysicalNetwork::fromInterface(link("wlan0", InterfaceType::wifi, 7));
    const PhysicalNetwork named{std::nullopt, QStringLiteral("wlan0"), QStringLiteral("wifi")};
    EXPECT_EQ(handled, named);
    EXPECT_EQ(qHash(handled), qHash(named));
    // The parentheses around the braced value are needed: the preprocessor would otherwise split
    // the macro's arguments at the commas inside the braces.
    EXPECT_NE(named, (PhysicalNetwork{std::nullopt, QStringLiteral("wlan1"), QStringLiteral("wifi")}));
    EXPECT_NE(named, (PhysicalNetwork{std::nullopt, QStringLiteral("wlan0"), QStringLiteral("ethernet")}));
    EXPECT_EQ(QSet<PhysicalNetwork>({handled, named}).size(), 1);
}

// Without a network name the key is the type and the interface, as in "ethernet:eth0". With a name
// the interface drops out and the prefix is "wifi:" even for the wired value, so one network gives
// one key through any adapter. A null name counts as no name.
TEST(PhysicalNetwork, NetworkKeyHidesTheWifiName) {
    const PhysicalNetwork wifi{std::nullopt, QStringLiteral("en0"), QStringLiteral("wifi")};
    const PhysicalNetwork wired{std::nullopt, QStringLiteral("eth0"), QStringLiteral("ethernet")};
    const struct {
        PhysicalNetwork network;
        std::optional<QString> ssid;
        QString key;
    } keys[] = {
        {wifi, std::nullopt, QStringLiteral("wifi:en0")},
        {wifi, QString(), QStringLiteral("wifi:en0")},
        {wired, std::nullopt, QStringLiteral("ethernet:eth0")},
        // The first 8 bytes of SHA-256 of the name's UTF-8 bytes.
        {wifi, QStringLiteral("Home"), QStringLiteral("wifi:3a78695388b38b5c")},
        {wired, QStringLiteral("Caf\u00e9"), QStringLiteral("wifi:73473dcc12b76308")},
        {wifi, QStringLiteral("abc"), QStringLiteral("wifi:ba7816bf8f01cfea")},
    };
    for (const auto& k : keys)
        EXPECT_EQ(k.network.networkKey(k.ssid), k.key) << k.key.toStdString();

    // Eight digest bytes at two hex digits each give the 16 digits.
    const QRegularExpression shape(QStringLiteral("^wifi:[0-9a-f]{16}$"));
    for (const QString& ssid :
         {QStringLiteral("x"), QStringLiteral("Corvane Guest 5G"), QStringLiteral("\u7f51\u7edc")}) {
        const QString key = wifi.networkKey(ssid);
        EXPECT_TRUE(shape.match(key).hasMatch()) << key.toStdString();
        EXPECT_EQ(key, wired.networkKey(ssid)) << "the same for every interface";
        // The name "x" makes this check a real one, since that letter can't occur in the prefix or
        // in hex digits.
        EXPECT_FALSE(key.contains(ssid));
    }
}

TEST(PhysicalNetwork, CurrentIsTheFirstInterfaceOutsideTunnelsAndLoopback) {
    // The tunnel is preferred by the system while it is up; the physical network is under it.
    FakePathMonitor monitor(
        {satisfied({link("wg0", InterfaceType::other), link("lo", InterfaceType::loopback),
                    link("wlan0", InterfaceType::wifi, 4), link("eth0", InterfaceType::wiredEthernet)})});
    // The list is walked in order: wg0 is skipped as "other", lo as loopback, and wlan0 is taken.
    // The wired eth0 comes later and does not win by its type.
    const auto network = current(monitor);
    ASSERT_TRUE(network);
    EXPECT_EQ(*network, (PhysicalNetwork{std::nullopt, QStringLiteral("wlan0"), QStringLiteral("wifi")}));
    // Index 4 differs from the helper's default of 3, which proves that the handle comes from the
    // chosen entry.
    EXPECT_EQ(network->interface, link("wlan0", InterfaceType::wifi, 4));
    EXPECT_EQ(monitor.startCount(), 1);
    EXPECT_TRUE(monitor.wasCancelled()) << "no monitor outlives its first answer";
}

// The unsatisfied path lists a wired interface that would otherwise qualify, so it is the status
// that rules it out. In the last case a usable eth0 arrives as the second update, after the first
// has already settled the answer as nothing.
TEST(PhysicalNetwork, CurrentIsNothingWithoutAUsablePath) {
    const struct {
        const char* name;
        QList<NetworkPath> updates;
    } cases[] = {
        {"no network", {NetworkPath{}}},
        {"not satisfied",
         {NetworkPath{NetworkPath::Status::unsatisfied, {link("eth0", InterfaceType::wiredEthernet)}}}},
        {"only a tunnel", {satisfied({link("tun0", InterfaceType::other)})}},
        {"only the first answer counts",
         {NetworkPath{}, satisfied({link("eth0", InterfaceType::wiredEthernet)})}},
    };
    for (const auto& c : cases) {
        FakePathMonitor monitor(c.updates);
        EXPECT_FALSE(current(monitor)) << c.name;
        EXPECT_TRUE(monitor.wasCancelled()) << c.name;
    }
}

TEST(PhysicalNetwork, CurrentGivesUpWhenTheSystemStaysSilent) {
    // Built without any updates, the monitor never reports a path, so only the deadline can end
    // the wait. It is cut to 50 ms to keep the test short.
    FakePathMonitor silent;
    EXPECT_FALSE(current(silent, std::chrono::milliseconds(50)));
    EXPECT_TRUE(silent.wasCancelled());
}

TEST(PhysicalNetwork, CurrentReadsThisMachine) {
    // Whatever this machine's network is, the answer comes within the deadline and is never a
    // tunnel or the loopback interface.
    const auto network = test::await(PhysicalNetwork::current());
    // Having no network is a valid outcome here, for example on an offline build machine.
    if (network) {
        EXPECT_FALSE(network->interfaceName.isEmpty());
        EXPECT_NE(network->interfaceType, QStringLiteral("other"));
        EXPECT_NE(network->interfaceType, QStringLiteral("loopback"));
        // Must be an ASSERT, because the next check dereferences the handle. System interface
        // indexes start at 1, and 0 means no interface.
        ASSERT_TRUE(network->interface);
        EXPECT_GT(network->interface->index, 0);
    }
}
