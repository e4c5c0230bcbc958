#include "PrivateSessionBus.h"
#include "Secrets/KeychainError.h"
#include "Secrets/KeychainStore.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>

using namespace corvane;

// A keychain that cannot answer must fail loudly. The keychain connects to the session bus once for
// the process, so each test runs again in a child process whose session bus is a private one:
// without a Secret Service, or with a keyring that gets locked.

namespace {

using test::inChildOnBus;
using test::PrivateSessionBus;
using test::runInChildOnBus;

// The keyring daemon on a private bus, with its login keyring (the default collection) unlocked.
class PrivateKeyring {
public:
    explicit PrivateKeyring(const PrivateSessionBus& bus) {
        const QString home = bus.directory() + QStringLiteral("/home");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), bus.directory());
        const QDBusConnection connection =
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("keyring-watch"));
        QDBusServiceWatcher watcher(QStringLiteral("org.freedesktop.secrets"), connection,
                                    QDBusServiceWatcher::WatchForRegistration);
        QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);

        m_daemon.setProcessEnvironment(environment);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start(QStringLiteral("gnome-keyring-daemon"),
                       {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                        QStringLiteral("--components=secrets")});
        EXPECT_TRUE(m_daemon.waitForStarted(5000));
        // A throw-away password: the login keyring is only made for a non-empty one.
        m_daemon.write(QUuid::createUuid().toByteArray());
        m_daemon.closeWriteChannel();
        EXPECT_TRUE(registered.wait(10000)) << "the keyring never came up";
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring-watch"));
    }
    ~PrivateKeyring() {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

private:
    QProcess m_daemon;
};

KeychainStore storeForTest() {
    return KeychainStore(QStringLiteral("com.hollin.corvanevpn.test"),
                         QStringLiteral("TEAM.com.hollin.corvanevpn"),
                         QStringLiteral("TEAM.com.hollin.corvanevpn.shared"), true);
}

// The error a call throws; a status of 0 when it throws none.
KeychainError failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const KeychainError& e) {
        return e;
    }
    return KeychainError(0, QStringLiteral("no error"));
}

// Locks the default collection, as the session does on screen lock or logout.
void lockDefaultCollection() {
    QDBusInterface service(QStringLiteral("org.freedesktop.secrets"),
                           QStringLiteral("/org/freedesktop/secrets"),
                           QStringLiteral("org.freedesktop.Secret.Service"));
    const QDBusReply<QDBusObjectPath> collection =
        service.call(QStringLiteral("ReadAlias"), QStringLiteral("default"));
    ASSERT_TRUE(collection.isValid()) << collection.error().message().toStdString();
    qDBusRegisterMetaType<QList<QDBusObjectPath>>();
    const QDBusMessage reply =
        service.call(QStringLiteral("Lock"), QVariant::fromValue(QList<QDBusObjectPath>{collection.value()}));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

} // namespace

TEST(KeychainStoreUnavailable, WithoutASecretServiceEveryCallThrows) {
    if (!inChildOnBus()) {
        // No bus at all, and a bus on which no Secret Service runs.
        runInChildOnBus(QStringLiteral("unix:path=") + QTemporaryDir().path() + QStringLiteral("/no-bus"));
        const PrivateSessionBus bus;
        runInChildOnBus(bus.address());
        return;
    }
    KeychainStore store = storeForTest();
    const qint32 status = failureOf([&] { store.read(Secret::deviceID); }).status;
    EXPECT_LT(status, 0);
    EXPECT_EQ(failureOf([&] { store.read(Secret::deviceID); }),
              KeychainError(status, QStringLiteral("read device-id")));
    EXPECT_EQ(failureOf([&] { store.writeString(QStringLiteral("v"), Secret::refreshToken); }),
              KeychainError(status, QStringLiteral("write refresh-token")));
    EXPECT_EQ(failureOf([&] { store.remove(Secret::deviceID); }),
              KeychainError(status, QStringLiteral("delete device-id")));
}

TEST(KeychainStoreUnavailable, ALockedKeyringIsNeitherAbsentNorASuccess) {
    if (!inChildOnBus()) {
        const PrivateSessionBus bus;
        const PrivateKeyring keyring(bus);
        runInChildOnBus(bus.address());
        return;
    }
    KeychainStore store = storeForTest();
    store.writeString(QStringLiteral("device-1"), Secret::deviceID);
    ASSERT_EQ(store.readString(Secret::deviceID), QStringLiteral("device-1"));
    lockDefaultCollection();

    const qint32 status = failureOf([&] { store.read(Secret::deviceID); }).status;
    EXPECT_LT(status, 0);
    EXPECT_EQ(failureOf([&] { store.read(Secret::deviceID); }),
              KeychainError(status, QStringLiteral("read device-id")));
    EXPECT_EQ(failureOf([&] { store.writeString(QStringLiteral("device-2"), Secret::deviceID); }),
              KeychainError(status, QStringLiteral("write device-id")));
    EXPECT_EQ(failureOf([&] { store.remove(Secret::deviceID); }),
              KeychainError(status, QStringLiteral("delete device-id")));
    // A new item cannot go into the locked collection either.
    EXPECT_EQ(failureOf([&] { store.writeString(QStringLiteral("token"), Secret::refreshToken); }),
              KeychainError(status, QStringLiteral("write refresh-token")));
}
