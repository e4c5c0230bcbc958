/*
 * Serves a fixed tree of NetworkManager objects on the session bus, so that code reading Wi-Fi
 * details can run against known answers. The builders make the tree, and start() puts it in a
 * state block shared by the fake and its virtual object, then opens a connection of its own and
 * takes a unique service name. From then on handleMessage() logs each call and answers property
 * reads from the tree, or stays silent. The state has to be filled before registration, since
 * calls arrive on another thread.
 */
#include "FakeNetworkManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>

#include <atomic>

namespace corvane::test {

namespace {

const QString kRoot = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kConnection = QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/1");
const QString kDevice = QStringLiteral("/org/freedesktop/NetworkManager/Devices/3");
const QString kAccessPoint = QStringLiteral("/org/freedesktop/NetworkManager/AccessPoint/7");
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kActive = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kWireless = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString kPoint = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");

// The value has to travel as a D-Bus object path; a plain QString would be sent as a string, which
// is a different type to the reader.
QVariant path(const QString& value) {
    return QVariant::fromValue(QDBusObjectPath(value));
}

} // namespace

// Owned jointly by the fake and its bus object. The mutex guards only calls, which the bus thread
// appends to while a test reads it; objects and answers are set before registration and then only
// read.
struct FakeNetworkManagerState {
    FakeNetworkManager::Objects objects;
    bool answers = true;
    mutable QMutex mutex;
    QStringList calls;
};

// Called on the bus's own thread; the objects never change once served.
class FakeNetworkManagerObject : public QDBusVirtualObject {
public:
    explicit FakeNetworkManagerObject(std::shared_ptr<FakeNetworkManagerState> state)
        : m_state(std::move(state)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        {
            // Logged before anything is decided, so calls() also shows those that get an error or
            // no answer. The lock ends with this block and isn't held while a reply is sent.
            QMutexLocker lock(&m_state->mutex);
            m_state->calls.append(message.member() + QLatin1Char(' ') + message.path());
        }
        // True tells Qt the message was dealt with, so no error reply goes out in its place and
        // the caller runs into its own time-out.
        if (!m_state->answers)
            return true;
        const QVariantList args = message.arguments();
        const auto object = m_state->objects.constFind(message.path());
        // A call outside the Properties interface, one without arguments and one to a path not in
        // the tree all get the same error.
        if (message.interface() != QStringLiteral("org.freedesktop.DBus.Properties") || args.isEmpty() ||
            object == m_state->objects.cend()) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                                         QStringLiteral("No such object")));
            return true;
        }
        const auto interface = object->constFind(args.constFirst().toString());
        // An interface the object lacks becomes an empty map: GetAll then answers with no
        // properties, while Get ends in the InvalidArgs error below.
        const QVariantMap properties = interface == object->cend() ? QVariantMap() : *interface;
        if (message.member() == QStringLiteral("GetAll")) {
            connection.send(message.createReply(QVariant::fromValue(properties)));
            return true;
        }
        if (message.member() == QStringLiteral("Get") && args.size() == 2 &&
            properties.contains(args[1].toString())) {
            // Get is declared to return a variant, so the value is wrapped in QDBusVariant;
            // unwrapped, the reply would carry the bare type.
            connection.send(
                message.createReply(QVariant::fromValue(QDBusVariant(properties.value(args[1].toString())))));
            return true;
        }
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                 QStringLiteral("No such property")));
        return true;
    }

private:
    std::shared_ptr<FakeNetworkManagerState> m_state;
};

// Builds the chain a reader follows: the manager's PrimaryConnection leads to ActiveConnection/1,
// its Devices to Devices/3, and that device's ActiveAccessPoint to AccessPoint/7. The type changes
// nothing else, so with "802-3-ethernet" the access point can still be reached and only Type tells
// that this isn't Wi-Fi.
FakeNetworkManager::Objects FakeNetworkManager::onConnectionOfType(const QString& type,
                                                                   const AccessPoint& accessPoint) {
    QVariantMap point{{QStringLiteral("Ssid"), accessPoint.ssid}};
    if (!accessPoint.hwAddress.isEmpty())
        point.insert(QStringLiteral("HwAddress"), accessPoint.hwAddress);
    if (accessPoint.reportsSecurity) {
        point.insert(QStringLiteral("Flags"), accessPoint.flags);
        point.insert(QStringLiteral("WpaFlags"), accessPoint.wpaFlags);
        point.insert(QStringLiteral("RsnFlags"), accessPoint.rsnFlags);
    }
    Objects objects;
    objects[kRoot][kManager] = {{QStringLiteral("PrimaryConnection"), path(kConnection)}};
    // SpecificObject names AccessPoint/1, which the tree doesn't contain: a reader that follows it
    // gets an error instead of the current access point.
    objects[kConnection][kActive] = {
        {QStringLiteral("Type"), type},
        {QStringLiteral("Devices"), QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kDevice)})},
        // Where the connection started, not where the device is now.
        {QStringLiteral("SpecificObject"),
         path(QStringLiteral("/org/freedesktop/NetworkManager/AccessPoint/1"))},
    };
    objects[kDevice][kWireless] = {{QStringLiteral("ActiveAccessPoint"), path(kAccessPoint)}};
    objects[kAccessPoint][kPoint] = point;
    return objects;
}

FakeNetworkManager::Objects FakeNetworkManager::onWiFi(const AccessPoint& accessPoint) {
    return onConnectionOfType(QStringLiteral("802-11-wireless"), accessPoint);
}

FakeNetworkManager::Objects FakeNetworkManager::withoutConnection() {
    Objects objects;
    objects[kRoot][kManager] = {{QStringLiteral("PrimaryConnection"), path(QStringLiteral("/"))}};
    return objects;
}

FakeNetworkManager::Objects FakeNetworkManager::withoutAccessPoint() {
    Objects objects = onWiFi({"Home"});
    // Only the device's link is replaced, by "/", the path that stands for no object.
    // AccessPoint/7 stays in the tree, but nothing points to it.
    objects[kDevice][kWireless] = {{QStringLiteral("ActiveAccessPoint"), path(QStringLiteral("/"))}};
    return objects;
}

std::unique_ptr<FakeNetworkManager> FakeNetworkManager::start(Objects objects, bool answers) {
    // The process id separates processes and the counter separates fakes within one: the first in
    // process 4711 gets a name ending in NetworkManager4711_1.
    static std::atomic<int> counter{0};
    const int number = ++counter;
    std::unique_ptr<FakeNetworkManager> fake(new FakeNetworkManager);
    // Test processes run side by side on one bus.
    fake->m_service = QStringLiteral("com.hollin.corvanevpn.test.NetworkManager%1_%2")
                          .arg(QCoreApplication::applicationPid())
                          .arg(number);
    fake->m_connectionName = QStringLiteral("fake-network-manager-%1").arg(number);
    fake->m_state = std::make_shared<FakeNetworkManagerState>();
    fake->m_state->objects = std::move(objects);
    fake->m_state->answers = answers;
    fake->m_object = std::make_unique<FakeNetworkManagerObject>(fake->m_state);

    QDBusConnection connection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, fake->m_connectionName);
    // The object comes before the name, so whoever sees the name finds it answering. SubPath at
    // "/" brings calls for every path below to the one object. On failure the returned null also
    // destroys the fake, whose destructor closes the connection.
    if (!connection.registerVirtualObject(QStringLiteral("/"), fake->m_object.get(),
                                          QDBusConnection::SubPath) ||
        !connection.registerService(fake->m_service))
        return nullptr;
    return fake;
}

FakeNetworkManager::~FakeNetworkManager() {
    // Runs before the members are destroyed, so the bus can't call into m_object once it is gone.
    // Closing the connection also gives up the service name.
    QDBusConnection(m_connectionName).unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QStringList FakeNetworkManager::calls() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->calls;
}

} // namespace corvane::test
