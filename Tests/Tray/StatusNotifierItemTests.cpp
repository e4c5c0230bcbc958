// The tray item asks the bus for its name without waiting: it reaches the desktop's watcher once
// the name is its own, and an item ended before the bus answered leaves no name behind.

#include "Tray/StatusNotifierItem.h"

#include "Desktop/DesktopTray.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using corvane::platform::StatusNotifierItem;

namespace {

TEST(StatusNotifierItem, ReachesTheWatcherOnceItsNameIsGranted) {
    test::DesktopTray desktop;
    ASSERT_TRUE(desktop.isRunning());
    QMenu menu;
    menu.addAction(QStringLiteral("Connect"));
    StatusNotifierItem item(QStringLiteral("corvanevpn"), QStringLiteral("CorvaneVPN"), &menu);
    EXPECT_FALSE(item.isExported()) << "the name was waited for";

    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.items().contains(item.serviceName()); }, 10000));
    EXPECT_TRUE(item.isExported());
    EXPECT_TRUE(desktop.isOnBus(item.serviceName()));
}

TEST(StatusNotifierItem, AnItemEndedBeforeTheBusAnsweredLeavesNoName) {
    QMenu menu;
    QString name;
    {
        StatusNotifierItem item(QStringLiteral("corvanevpn"), QStringLiteral("CorvaneVPN"), &menu);
        name = item.serviceName();
    }
    // Asked on the item's own connection, so the bus answers only after both of the item's calls.
    EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value());

    // The next item still gets a name and its paths.
    StatusNotifierItem next(QStringLiteral("corvanevpn"), QStringLiteral("CorvaneVPN"), &menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return next.isExported(); }, 10000));
    EXPECT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered(next.serviceName()).value());
}

} // namespace
