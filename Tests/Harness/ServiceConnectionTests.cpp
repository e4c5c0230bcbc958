// A stand-in's own bus connection goes without its owner being disconnected from Qt's bus thread.

#include "ServiceConnection.h"
#include "WaitUntil.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QMetaMethod>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using corvane::test::ServiceConnection;

namespace {

// An owner that counts how often another thread disconnected it from everything at once: what the
// bus thread does to each object still exported or subscribed when it tears a connection down.
class Owner : public QObject {
public:
    int disconnectedFromElsewhere() const { return m_fromElsewhere; }

protected:
    void disconnectNotify(const QMetaMethod& signal) override {
        if (!signal.isValid() && QThread::currentThread() != thread())
            ++m_fromElsewhere;
    }

private:
    std::atomic<int> m_fromElsewhere{0};
};

} // namespace

TEST(ServiceConnection, ClosingLeavesTheBusThreadNothingOfItsOwnerToDisconnect) {
    const QString path = QStringLiteral("/com/hollin/corvanevpn/test/Owner");
    const QString interface = QStringLiteral("com.hollin.corvanevpn.test.Owner");
    const QDBusConnection session = QDBusConnection::sessionBus();
    Owner owner;
    ServiceConnection connection(QStringLiteral("service-connection-test"));
    ASSERT_TRUE(connection.bus().isConnected());
    const QString uniqueName = connection.bus().baseService();
    QDBusServiceWatcher gone(uniqueName, session, QDBusServiceWatcher::WatchForUnregistration);
    ASSERT_TRUE(connection.registerObject(path, &owner, QDBusConnection::ExportAllSlots));
    // Nobody sends this signal: any slot of the owner serves.
    ASSERT_TRUE(connection.connect(session.baseService(), path, interface, QStringLiteral("Pinged"), &owner,
                                   SLOT(deleteLater())));

    connection.close();
    EXPECT_FALSE(connection.bus().isConnected());
    // A blocking call is answered through the bus thread: once it says the connection left the
    // bus, that thread has also finished tearing it down.
    ASSERT_TRUE(corvane::test::waitUntil(&gone, &QDBusServiceWatcher::serviceUnregistered, [&] {
        return !session.interface()->isServiceRegistered(uniqueName).value();
    }));
    EXPECT_EQ(owner.disconnectedFromElsewhere(), 0);
}
