/*
 * Reads the Wi-Fi network in use from NetworkManager as a chain of D-Bus property reads: the
 * primary connection, its first device, that device's active access point and that point's
 * properties. Each step needs the object path found by the one before, so a failed call, a missing
 * path or a connection that isn't wireless ends the chain with nothing. The steps are coroutines
 * that await their replies instead of blocking the thread, and each works on its own copy of the
 * Endpoint.
 */
#include "WiFi/NetworkManagerWiFi.h"

#include "WiFi/AccessPointSecurity.h"
#include "WiFi/NetworkManagerNames.h"

#include <QCoroDBusPendingCall>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QVariantMap>

namespace corvane::platform {

namespace {

const QString kWirelessType = QStringLiteral("802-11-wireless");
const QString kGet = QStringLiteral("Get");
const QString kGetAll = QStringLiteral("GetAll");
const QString kPrimaryConnection = QStringLiteral("PrimaryConnection");
const QString kActiveAccessPoint = QStringLiteral("ActiveAccessPoint");

// Where one read asks.
struct Endpoint {
    // Copies of a QDBusConnection refer to the same underlying connection, so passing an Endpoint
    // by value opens no new one.
    QDBusConnection bus;
    QString service;
    int timeoutMs;
};

// Parameters are taken by value: the coroutine keeps its own copies across the wait, where
// references to a caller's temporaries could dangle.
QCoro::Task<std::optional<QDBusMessage>> call(Endpoint endpoint, QString path, QString member,
                                              QVariantList args) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(endpoint.service, path, networkmanager::properties, member);
    message.setArguments(args);
    // Without a bus the call ends at once with an error; a silent service ends with one at the
    // time-out.
    const QDBusPendingCall pending = endpoint.bus.asyncCall(message, endpoint.timeoutMs);
    const QDBusMessage reply = co_await pending;
    // Error replies and empty ones both become nullopt, so callers can use constFirst() on any
    // reply they get.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    co_return reply;
}

QCoro::Task<std::optional<QVariant>> property(Endpoint endpoint, QString path, QString interface,
                                              QString name) {
    const QVariantList args{interface, name};
    const auto reply = co_await call(endpoint, path, kGet, args);
    if (!reply)
        co_return std::nullopt;
    // Get returns its value wrapped in a D-Bus variant, which is taken off here.
    co_return qdbus_cast<QDBusVariant>(reply->arguments().constFirst()).variant();
}

QCoro::Task<std::optional<QVariantMap>> properties(Endpoint endpoint, QString path, QString interface) {
    const QVariantList args{interface};
    const auto reply = co_await call(endpoint, path, kGetAll, args);
    if (!reply)
        co_return std::nullopt;
    co_return qdbus_cast<QVariantMap>(reply->arguments().constFirst());
}

// An object path, or nothing for a missing value or NetworkManager's "/" for none.
std::optional<QString> objectPath(const std::optional<QVariant>& value) {
    if (!value || !value->canConvert<QDBusObjectPath>())
        return std::nullopt;
    const QString path = value->value<QDBusObjectPath>().path();
    if (path.isEmpty() || path == QStringLiteral("/"))
        return std::nullopt;
    return path;
}

// Nothing for a missing key or another type, where toUInt() alone could give 0 and pass for a
// point that reports no flags.
std::optional<quint32> flag(const QVariantMap& map, const QString& key) {
    const auto value = map.constFind(key);
    if (value == map.cend() || value->typeId() != QMetaType::UInt)
        return std::nullopt;
    return value->toUInt();
}

QCoro::Task<std::optional<WiFiReading>> readFrom(Endpoint endpoint) {
    const auto primary = objectPath(
        co_await property(endpoint, networkmanager::rootPath, networkmanager::manager, kPrimaryConnection));
    if (!primary)
        co_return std::nullopt;

    const auto active = co_await properties(endpoint, *primary, networkmanager::activeConnection);
    // Only the primary connection counts: while a wired one is primary, Wi-Fi connected beside it
    // gives no reading.
    if (!active || active->value(QStringLiteral("Type")).toString() != kWirelessType)
        co_return std::nullopt;
    // A missing key gives an empty list, which the next check catches before constFirst() is used
    // on it.
    const auto devices = qdbus_cast<QList<QDBusObjectPath>>(active->value(QStringLiteral("Devices")));
    if (devices.isEmpty())
        co_return std::nullopt;

    // The device's access point follows roaming between routers of one network; the active
    // connection's own object stays the one it started on.
    const auto accessPoint =
        objectPath(co_await property(endpoint, devices.constFirst().path(), networkmanager::wirelessDevice,
                                     QStringLiteral("ActiveAccessPoint")));
    if (!accessPoint)
        co_return std::nullopt;

    const auto point = co_await properties(endpoint, *accessPoint, networkmanager::accessPoint);
    if (!point)
        co_return std::nullopt;
    // The name arrives as raw bytes and is read as UTF-8; a missing or empty one ends the read.
    const QString ssid = QString::fromUtf8(point->value(QStringLiteral("Ssid")).toByteArray());
    if (ssid.isEmpty())
        co_return std::nullopt;

    WiFiReading reading{ssid, std::nullopt, false};
    const QString bssid = point->value(QStringLiteral("HwAddress")).toString();
    if (!bssid.isEmpty())
        reading.bssid = bssid;
    // With Flags 0x1, WpaFlags 0 and RsnFlags 0x100 the network is secured through the PSK bit; if
    // one of the three is missing, the others are not judged and secured stays false.
    const auto flags = flag(*point, QStringLiteral("Flags"));
    const auto wpaFlags = flag(*point, QStringLiteral("WpaFlags"));
    const auto rsnFlags = flag(*point, QStringLiteral("RsnFlags"));
    // Security that can't be told counts as open.
    if (flags && wpaFlags && rsnFlags)
        reading.secured = AccessPointSecurity::isSecured(*flags, *wpaFlags, *rsnFlags);
    co_return reading;
}

} // namespace

NetworkManagerWiFi::NetworkManagerWiFi(QDBusConnection bus, QString service,
                                       std::chrono::milliseconds callTimeout)
    : m_bus(std::move(bus)), m_service(std::move(service)), m_callTimeout(callTimeout) {}

QCoro::Task<std::optional<WiFiReading>> NetworkManagerWiFi::read() const {
    // Not a coroutine itself: the read runs on copies and never touches this object again.
    return readFrom(Endpoint{m_bus, m_service, int(m_callTimeout.count())});
}

} // namespace corvane::platform
