#include "DarwinNotifications/DarwinNotificationCenter.h"

#include "Log/Logger.h"

#include <QDBusMessage>

namespace corvane::platform {

namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("notifications"));
    return logger;
}

void reportMissingBusOnce() {
    static bool reported = false;
    if (!reported) {
        reported = true;
        log().warning("No session bus: cross-process notifications are off");
    }
}

} // namespace

DarwinNotificationCenter& DarwinNotificationCenter::shared() {
    static auto* center = new DarwinNotificationCenter(QDBusConnection::sessionBus());
    return *center;
}

DarwinNotificationCenter::DarwinNotificationCenter(QDBusConnection connection, QObject* parent)
    : QObject(parent), m_connection(std::move(connection)) {
    m_available = m_connection.isConnected() &&
                  m_connection.connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                       QString::fromLatin1(kSignal), this, SLOT(onPosted(QString)));
    if (!m_available) {
        reportMissingBusOnce();
        return;
    }
    // A round trip to the bus after adding the match rule: once the constructor returns, every
    // later posting, from any process, reaches this observer.
    m_connection.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
}

void DarwinNotificationCenter::post(const QString& name) {
    if (!m_connection.isConnected()) {
        reportMissingBusOnce();
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kPath), QString::fromLatin1(kInterface), QString::fromLatin1(kSignal));
    signal << name;
    if (!m_connection.send(signal))
        log().warning("Couldn't post notification %1", {publicValue(name)});
}

QMetaObject::Connection DarwinNotificationCenter::observe(const QString& name, const QObject* context,
                                                          std::function<void()> callback) {
    return connect(this, &DarwinNotificationCenter::posted, context,
                   [name, callback = std::move(callback)](const QString& posted) {
                       if (posted == name)
                           callback();
                   });
}

void DarwinNotificationCenter::onPosted(const QString& name) {
    Q_EMIT posted(name);
}

} // namespace corvane::platform
