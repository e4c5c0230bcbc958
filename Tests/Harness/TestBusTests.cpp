#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QStringList>

#include <gtest/gtest.h>

// The tests' session bus starts nothing by activation: a notification daemon or keyring installed
// on the machine never answers in a test's place.
TEST(TestBusTest, ActivatesNothingTheMachineHasInstalled) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    const QDBusReply<QStringList> names = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    ASSERT_TRUE(names.isValid()) << names.error().message().toStdString();
    EXPECT_EQ(names.value().join(QStringLiteral(", ")).toStdString(), "org.freedesktop.DBus");
}
