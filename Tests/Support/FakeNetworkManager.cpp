/*
 * Answers property calls from a map of objects, through one virtual object registered at "/" for
 * the whole tree below it. The map, the call log and the silent switch live in a state that the
 * fake shares with its handler, under a mutex because the handler runs on the bus's thread. A
 * change of network replaces the map first and sends the signals afterwards, so a client that
 * reads back on a signal gets the new values.
 */
#include "FakeNetworkManager.h"
#include "WiFi/NetworkManagerNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>

#include <atomic>

namespace corvane::test {

namespace {

// The device path is the same for each network joined; only the access point it refers to changes.
const QString kDevice = QStringLiteral("/org/freedesktop/NetworkManager/Devices/3");

// NetworkManager's NMState and NMConnectivityState values.
constexpr quint32 stateDisconnected = 20;
constexpr quint32 stateConnectedGlobal = 70;
constexpr quint32 connectivityNone = 1;
constexpr quint32 connectivityFull = 4;

// Wraps the text so that it travels as a D-Bus object path; a plain QString would go out as a
// string, which is another type to the reader.
QVariant path(const QString& value) {
    return QVariant::fromValue(QDBusObjectPath(value));
}

QString connectionPath(int number) {
    return QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/%1").arg(number);
}

// The offset keeps these paths clear of AccessPoint/1, which SpecificObject names below: number 1
// gives AccessPoint/7, number 2 gives AccessPoint/8.
QString accessPointPath(int number) {
    return QStringLiteral("/org/freedesktop/NetworkManager/AccessPoint/%1").arg(number + 6);
}

// The objects of one primary connection; `number` tells one joined network from the next.
FakeNetworkManager::Objects connected(const QString& type, const FakeNetworkManager::AccessPoint& accessPoint,
                                      int number) {
    // The types decide the D-Bus signature: the QByteArray goes out as an array of bytes and
    // quint8 as a single byte, where a bare 80 would become a 32-bit integer.
    QVariantMap point{{QStringLiteral("Ssid"), accessPoint.ssid}, {QStringLiteral("Strength"), quint8(80)}};
    if (!accessPoint.hwAddress.isEmpty())
        point.insert(QStringLiteral("HwAddress"), accessPoint.hwAddress);
    // Flags of zero are still a reported value. Left out, they are missing from GetAll and a Get
    // for them is answered with an error.
    if (accessPoint.reportsSecurity) {
        point.insert(QStringLiteral("Flags"), accessPoint.flags);
        point.insert(QStringLiteral("WpaFlags"), accessPoint.wpaFlags);
        point.insert(QStringLiteral("RsnFlags"), accessPoint.rsnFlags);
    }
    const QString connection = connectionPath(number);
    FakeNetworkManager::Objects objects;
    // A client walks from here: PrimaryConnection leads to the active connection, its Devices to
    // the device, and ActiveAccessPoint to the access point. Each of those paths must also be a
    // key of the map, or the next read fails with UnknownObject.
    objects[platform::networkmanager::rootPath][platform::networkmanager::manager] = {
        {QStringLiteral("PrimaryConnection"), path(connection)},
        {QStringLiteral("State"), stateConnectedGlobal},
        {QStringLiteral("Connectivity"), connectivityFull}};
    objects[connection][platform::networkmanager::activeConnection] = {
        {QStringLiteral("Type"), type},
        {QStringLiteral("Devices"), QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kDevice)})},
        // Where the connection started, not where the device is now.
        {QStringLiteral("SpecificObject"),
         path(QStringLiteral("/org/freedesktop/NetworkManager/AccessPoint/1"))},
    };
    objects[kDevice][platform::networkmanager::wirelessDevice] = {
        {QStringLiteral("ActiveAccessPoint"), path(accessPointPath(number))}};
    objects[accessPointPath(number)][platform::networkmanager::accessPoint] = point;
    return objects;
}

} // namespace

struct FakeNetworkManagerState {
    mutable QMutex mutex;
    FakeNetworkManager::Objects objects;
    bool answers = true;
    QStringList calls;
};

// Called on the bus's own thread.
class FakeNetworkManagerObject : public QDBusVirtualObject {
public:
    explicit FakeNetworkManagerObject(std::shared_ptr<FakeNetworkManagerState> state)
        : m_state(std::move(state)) {}

    QString introspect(const QString&) const override { return {}; }

    // Returns true on each path, since false would make Qt send an error reply of its own, which
    // would also break the silent mode.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        FakeNetworkManager::Objects objects;
        {
            // The call is logged before the silence check, so a test can see calls that get no
            // answer. The map is copied under the lock and the replies are built from the copy, so
            // serve() can replace it meanwhile without mixing old and new values in one answer.
            QMutexLocker lock(&m_state->mutex);
            m_state->calls.append(message.member() + QLatin1Char(' ') + message.path());
            if (!m_state->answers)
                return true;
            objects = m_state->objects;
        }
        const QVariantList args = message.arguments();
        const auto object = objects.constFind(message.path());
        // The check for empty arguments must precede the constFirst() below. Calls on other
        // interfaces get this same error, even for a path that exists.
        if (message.interface() != platform::networkmanager::properties || args.isEmpty() ||
            object == objects.cend()) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                                         QStringLiteral("No such object")));
            return true;
        }
        // An interface the object lacks counts as one without properties: GetAll answers with an
        // empty map, Get with InvalidArgs.
        const auto interface = object->constFind(args.constFirst().toString());
        const QVariantMap properties = interface == object->cend() ? QVariantMap() : *interface;
        if (message.member() == QStringLiteral("GetAll")) {
            connection.send(message.createReply(QVariant::fromValue(properties)));
            return true;
        }
        if (message.member() == QStringLiteral("Get") && args.size() == 2 &&
            properties.contains(args[1].toString())) {
            // Get is declared to return a variant, so the value is wrapped in QDBusVariant;
            // otherwise it would be sent under its bare type.
            connection.send(
                message.createReply(QVariant::fromValue(QDBusVariant(properties.value(args[1].toString())))));
            return true;
        }
        // Reached by a Get for an unknown property or with the wrong number of arguments, and by
        // other members such as Set.
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                 QStringLiteral("No such property")));
        return true;
    }

private:
    std::shared_ptr<FakeNetworkManagerState> m_state;
};

// Number 1 matches the initial m_joined, so the first joinWiFi() moves on to 2. The wireless
// device and its access point are present whatever the type.
FakeNetworkManager::Objects FakeNetworkManager::onConnectionOfType(const QString& type,
                                                                   const AccessPoint& accessPoint) {
    return connected(type, accessPoint, 1);
}

FakeNetworkManager::Objects FakeNetworkManager::onWiFi(const AccessPoint& accessPoint) {
    return onConnectionOfType(QStringLiteral("802-11-wireless"), accessPoint);
}

FakeNetworkManager::Objects FakeNetworkManager::withoutConnection() {
    Objects objects;
    objects[platform::networkmanager::rootPath][platform::networkmanager::manager] = {
        {QStringLiteral("PrimaryConnection"), path(QStringLiteral("/"))},
        {QStringLiteral("State"), stateDisconnected},
        {QStringLiteral("Connectivity"), connectivityNone}};
    return objects;
}

// Only the device's entry changes: the primary connection is still Wi-Fi, and the access point
// object stays in the map with no device referring to it.
FakeNetworkManager::Objects FakeNetworkManager::withoutAccessPoint() {
    Objects objects = onWiFi({"Home"});
    objects[kDevice][platform::networkmanager::wirelessDevice] = {
        {QStringLiteral("ActiveAccessPoint"), path(QStringLiteral("/"))}};
    return objects;
}

// The process id keeps names apart between processes and the counter within one: the first fake of
// process 4242 ends in NetworkManager4242_1.
std::unique_ptr<FakeNetworkManager> FakeNetworkManager::start(Objects objects, bool answers) {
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
    // The state is complete by now because calls can arrive once the object is registered. The
    // name is taken last, so whoever sees it finds the objects in place. On failure the fake's
    // destructor takes the registration and the connection down again.
    if (!connection.registerVirtualObject(QStringLiteral("/"), fake->m_object.get(),
                                          QDBusConnection::SubPath) ||
        !connection.registerService(fake->m_service))
        return nullptr;
    return fake;
}

FakeNetworkManager::~FakeNetworkManager() {
    // Runs before the members are destroyed, so the bus has let go of the handler by the time
    // m_object deletes it.
    QDBusConnection(m_connectionName).unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QStringList FakeNetworkManager::calls() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->calls;
}

void FakeNetworkManager::serve(Objects objects) {
    QMutexLocker lock(&m_state->mutex);
    m_state->objects = std::move(objects);
}

// Expects serve() to have stored the new map already: StateChanged carries the argument, while
// PropertiesChanged carries the map's manager properties, and the two should agree on the state.
void FakeNetworkManager::announceManager(quint32 state) {
    Objects objects;
    {
        QMutexLocker lock(&m_state->mutex);
        objects = m_state->objects;
    }
    const QDBusConnection connection(m_connectionName);
    QDBusMessage stateChanged =
        QDBusMessage::createSignal(platform::networkmanager::rootPath, platform::networkmanager::manager,
                                   QStringLiteral("StateChanged"));
    stateChanged << state;
    connection.send(stateChanged);
    QDBusMessage properties =
        QDBusMessage::createSignal(platform::networkmanager::rootPath, platform::networkmanager::properties,
                                   QStringLiteral("PropertiesChanged"));
    properties << platform::networkmanager::manager
               << QVariant::fromValue(objects.value(platform::networkmanager::rootPath)
                                          .value(platform::networkmanager::manager))
               << QStringList();
    connection.send(properties);
}

// A fresh number gives the connection and the access point new paths, even when the same SSID is
// joined again.
void FakeNetworkManager::joinWiFi(const AccessPoint& accessPoint) {
    serve(connected(QStringLiteral("802-11-wireless"), accessPoint, ++m_joined));
    announceManager(stateConnectedGlobal);
}

void FakeNetworkManager::disconnect() {
    serve(withoutConnection());
    announceManager(stateDisconnected);
}

// The strength is only announced, not stored: a later Get still returns the map's value. After
// disconnect() the map has no device, so the path comes out empty and the signal is sent from the
// manager's root path.
void FakeNetworkManager::announceSignalStrength(quint8 strength) {
    QString accessPoint;
    {
        QMutexLocker lock(&m_state->mutex);
        const QVariant active = m_state->objects.value(kDevice)
                                    .value(platform::networkmanager::wirelessDevice)
                                    .value(QStringLiteral("ActiveAccessPoint"));
        accessPoint = active.value<QDBusObjectPath>().path();
    }
    QDBusMessage properties =
        QDBusMessage::createSignal(accessPoint.isEmpty() ? platform::networkmanager::rootPath : accessPoint,
                                   platform::networkmanager::properties, QStringLiteral("PropertiesChanged"));
    properties << platform::networkmanager::accessPoint
               << QVariant::fromValue(QVariantMap{{QStringLiteral("Strength"), strength}}) << QStringList();
    QDBusConnection(m_connectionName).send(properties);
}

} // namespace corvane::test
