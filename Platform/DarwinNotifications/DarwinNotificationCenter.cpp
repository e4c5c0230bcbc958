/*
 * Carries bare names between processes over D-Bus and hands each one that arrives to the observers
 * in this process. Construction subscribes, then pings the bus; the answer, good or bad, marks the
 * center as listening and releases the callbacks that waited for it. A posted name isn't given to
 * local observers directly: it comes back from the bus through the same slot as names from other
 * processes.
 */
#include "DarwinNotifications/DarwinNotificationCenter.h"

#include "Log/Logger.h"

#include <QDBusMessage>

#include <memory>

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
    // Never deleted, so no destructor touches the bus while the process exits.
    static auto* center = new DarwinNotificationCenter(QDBusConnection::sessionBus());
    return *center;
}

DarwinNotificationCenter::DarwinNotificationCenter(QDBusConnection connection, QObject* parent)
    : QObject(parent), m_connection(std::move(connection)) {
    // The empty service name accepts the signal from any sender.
    m_available = m_connection.isConnected() &&
                  m_connection.connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                       QString::fromLatin1(kSignal), this, SLOT(onPosted(QString)));
    if (!m_available) {
        reportMissingBusOnce();
        return;
    }
    // A round trip to the bus after adding the match rule: once it is answered, every later
    // posting, from any process, reaches this observer. Its answer, or its failure, comes back
    // through the event loop; a failed ping only means the confirmation is all there is.
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    // When the call can't even be sent, neither slot will run, so the failure is handled here.
    if (!m_connection.callWithCallback(ping, this, SLOT(onPingAnswered()), SLOT(onPingFailed())))
        onPingFailed();
}

void DarwinNotificationCenter::onPingFailed() {
    log().warning("The bus didn't confirm the subscription to cross-process notifications");
    // Failure takes the same way on as success, or callbacks given to whenListening() would wait
    // forever.
    onPingAnswered();
}

void DarwinNotificationCenter::onPingAnswered() {
    if (m_listening)
        return;
    // Set before the signal, so that a callback that calls whenListening() again is served at once
    // and doesn't wait for a second emission.
    m_listening = true;
    Q_EMIT listening();
}

void DarwinNotificationCenter::whenListening(const QObject* context, std::function<void()> callback) {
    if (!m_available)
        return;
    if (m_listening) {
        callback();
        return;
    }
    // The slot disconnects itself, but its handle exists only once connect() has returned, so both
    // sides share it through this pointer.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once =
        connect(this, &DarwinNotificationCenter::listening, context, [once, callback = std::move(callback)] {
            QObject::disconnect(*once);
            callback();
        });
}

void DarwinNotificationCenter::post(const QString& name) {
    // Looks at the connection, not at m_available: a center whose subscription failed can still
    // post.
    if (!m_connection.isConnected()) {
        reportMissingBusOnce();
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kPath), QString::fromLatin1(kInterface), QString::fromLatin1(kSignal));
    signal << name;
    // Success means only that the message was queued, not that anyone received it.
    if (!m_connection.send(signal))
        log().warning("Couldn't post notification %1", {publicValue(name)});
}

QMetaObject::Connection DarwinNotificationCenter::observe(const QString& name, const QObject* context,
                                                          std::function<void()> callback) {
    // Each observer sees every posted name and filters for its own by exact, case-sensitive
    // comparison.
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
