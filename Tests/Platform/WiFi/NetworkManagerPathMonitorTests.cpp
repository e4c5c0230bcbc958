/*
 * Checks when a change in NetworkManager counts as a new network path and when the monitor reports
 * one. The first test puts single property changes to announcesPathChange() without using a bus.
 * The others run a monitor inside Watch, against a fake service, an absent one or a connection
 * that leads nowhere, and count its pathUpdated signals. Those counts run on from the start of the
 * Watch, so each wait names a total and not an increase.
 */
#include "Network/NetworkManagerPathMonitor.h"

#include "FakeNetworkManager.h"
#include "WaitUntil.h"
#include "WiFi/NetworkManagerNames.h"

#include <QDBusObjectPath>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::platform;
using namespace std::chrono_literals;
using test::FakeNetworkManager;

namespace {

// Paths come from the machine's own routes; the tests count them, as their content is the machine's.
struct Watch {
    // The spy is attached before start(), so the first path can't be missed. It needs a living
    // monitor, which is why monitor is declared before updates: members are built in that order.
    explicit Watch(QDBusConnection bus, QString service)
        : monitor(std::move(bus), std::move(service), LinuxNetworkReader(), 0ms),
          updates(&monitor, &PathMonitor::pathUpdated) {
        monitor.start();
    }

    bool waitForUpdates(qsizetype count) {
        // At least count, not exactly: one change in the network may bring more than one update,
        // and updates that came before the call still count.
        return test::waitUntil(&monitor, &PathMonitor::pathUpdated,
                               [this, count] { return updates.count() >= count; });
    }

    NetworkManagerPathMonitor monitor;
    QSignalSpy updates;
};

} // namespace

// Interface and property name decide together. State is a new path on the manager but not on a
// device or an active connection, and WirelessEnabled matters only when Connectivity changes
// beside it.
TEST(NetworkManagerPathMonitor, WhatNetworkManagerAnnouncesAsANewPath) {
    const QVariant none = QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
    const struct {
        const char* name;
        QString interface;
        QVariantMap changed;
        // Names sent without a value. PrimaryConnection in this list alone has to count as much as
        // one with its new value.
        QStringList invalidated;
        bool newPath;
    } cases[] = {
        {"primary connection",
         networkmanager::manager,
         {{QStringLiteral("PrimaryConnection"), none}},
         {},
         true},
        {"manager state", networkmanager::manager, {{QStringLiteral("State"), 70u}}, {}, true},
        {"connectivity", networkmanager::manager, {{QStringLiteral("Connectivity"), 2u}}, {}, true},
        {"connectivity among others",
         networkmanager::manager,
         {{QStringLiteral("WirelessEnabled"), true}, {QStringLiteral("Connectivity"), 4u}},
         {},
         true},
        {"roaming to another access point",
         networkmanager::wirelessDevice,
         {{QStringLiteral("ActiveAccessPoint"), none}},
         {},
         true},
        {"an invalidated primary connection",
         networkmanager::manager,
         {},
         {QStringLiteral("PrimaryConnection")},
         true},
        {"signal strength",
         networkmanager::accessPoint,
         {{QStringLiteral("Strength"), quint8(40)}},
         {},
         false},
        {"a device's own state", networkmanager::device, {{QStringLiteral("State"), 100u}}, {}, false},
        {"an activation step", networkmanager::activeConnection, {{QStringLiteral("State"), 1u}}, {}, false},
        {"a manager property beside the path",
         networkmanager::manager,
         {{QStringLiteral("WirelessEnabled"), false}},
         {},
         false},
        {"nothing", networkmanager::manager, {}, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(announcesPathChange(c.interface, c.changed, c.invalidated), c.newPath) << c.name;
}

TEST(NetworkManagerPathMonitor, ReportsThePathAtStartAndAgainWhenAnotherWiFiIsJoined) {
    auto fake =
        FakeNetworkManager::start(FakeNetworkManager::onWiFi({"Home", "aa:bb:cc:dd:ee:01", 1, 0, 0x188}));
    ASSERT_TRUE(fake);
    Watch watch(QDBusConnection::sessionBus(), fake->service());
    EXPECT_TRUE(watch.monitor.isListening());
    ASSERT_TRUE(watch.waitForUpdates(1));

    fake->joinWiFi({"Café", "aa:bb:cc:dd:ee:99"});
    ASSERT_TRUE(watch.waitForUpdates(2)) << "a joined network is a new path";
    // Joining may have brought more than one update, so the next wait builds on the count reached
    // here and not on a fixed 3.
    const qsizetype afterJoin = watch.updates.count();

    fake->disconnect();
    EXPECT_TRUE(watch.waitForUpdates(afterJoin + 1)) << "so is losing it";
}

// The first path comes from the machine itself, so it has to arrive with no service behind the
// name and with no bus at all.
TEST(NetworkManagerPathMonitor, WithoutNetworkManagerOrABusOnlyTheFirstPathArrives) {
    Watch nobody(QDBusConnection::sessionBus(), QStringLiteral("com.hollin.corvanevpn.test.NobodyHere"));
    EXPECT_TRUE(nobody.waitForUpdates(1));

    // Opens nothing: a name that was never connected gives a QDBusConnection that reports itself
    // as not connected.
    const QDBusConnection noBus(QStringLiteral("corvane-no-such-bus"));
    ASSERT_FALSE(noBus.isConnected());
    Watch unconnected(noBus, QString::fromLatin1(NetworkManagerPathMonitor::kService));
    EXPECT_FALSE(unconnected.monitor.isListening());
    EXPECT_TRUE(unconnected.waitForUpdates(1));
}

TEST(NetworkManagerPathMonitor, ACancelledMonitorStopsListening) {
    auto fake = FakeNetworkManager::start(FakeNetworkManager::onWiFi({"Home"}));
    ASSERT_TRUE(fake);
    Watch watch(QDBusConnection::sessionBus(), fake->service());
    ASSERT_TRUE(watch.waitForUpdates(1));

    // The spy stays attached through cancel() and start(). The first start gave update 1, the
    // restart reports the path again as 2, and the joined network has to bring 3, which shows that
    // the listening really resumed.
    watch.monitor.cancel();
    EXPECT_FALSE(watch.monitor.isListening());
    watch.monitor.start();
    EXPECT_TRUE(watch.monitor.isListening()) << "a restarted monitor listens again";
    ASSERT_TRUE(watch.waitForUpdates(2));
    fake->joinWiFi({"Café"});
    EXPECT_TRUE(watch.waitForUpdates(3));
}
