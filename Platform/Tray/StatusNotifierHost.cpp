/*
 * Tracks whether a status-notifier watcher owns its name on the bus, as an optional that stays
 * empty until the first news. The constructor subscribes to owner changes before it asks the bus,
 * so a change between the two steps is not missed. Both paths end in update(), which stores the
 * value and signals it.
 */
#include "Tray/StatusNotifierHost.h"

#include "Tray/StatusNotifierItem.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace corvane::platform {

StatusNotifierHost::StatusNotifierHost(QDBusConnection connection, QObject* parent) : QObject(parent) {
    if (!connection.isConnected()) {
        m_present = false;
        return;
    }
    const QString watcher = QString::fromLatin1(StatusNotifierItem::kWatcherService);
    m_watcher = new QDBusServiceWatcher(watcher, connection, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { update(!owner.isEmpty()); });
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << watcher;
    auto* pending = new QDBusPendingCallWatcher(connection.asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        // An error reply counts as absent. The test below asks whether a value is stored at all,
        // not whether it is true.
        const QDBusPendingReply<bool> reply = *finished;
        // A change seen meanwhile is newer than this answer.
        if (!m_present)
            update(reply.isValid() && reply.value());
        finished->deleteLater();
    });
}

// An empty m_present differs from both true and false, so the first answer is signalled even when
// it is false.
void StatusNotifierHost::update(bool present) {
    if (m_present == present)
        return;
    m_present = present;
    Q_EMIT presentChanged(present);
}

} // namespace corvane::platform
