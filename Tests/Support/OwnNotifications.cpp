/*
 * Listens on the session bus for Darwin notifications and keeps the names of those this process
 * posted. onPosted() fills the list and wakes waitFor(), which removes one entry per successful
 * wait, so two postings of a name satisfy two waits.
 */
#include "OwnNotifications.h"

#include "DarwinNotifications/DarwinNotificationCenter.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace corvane::test {

using platform::DarwinNotificationCenter;

OwnNotifications::OwnNotifications() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The empty service name accepts any sender; onPosted() sorts out the others.
    bus.connect(QString(), QString::fromLatin1(DarwinNotificationCenter::kPath),
                QString::fromLatin1(DarwinNotificationCenter::kInterface),
                QString::fromLatin1(DarwinNotificationCenter::kSignal), this, SLOT(onPosted(QDBusMessage)));
    // The match rule is on the bus once this round trip is back.
    bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
}

bool OwnNotifications::waitFor(const QString& name, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_names.contains(name)) {
        if (deadline.hasExpired())
            return false;
        // Any own posting ends this loop, so the name is checked again and the wait resumes with
        // only the time that remains. The timer is bound to the loop and can't fire after it is
        // gone.
        QEventLoop loop;
        connect(this, &OwnNotifications::arrived, &loop, &QEventLoop::quit);
        QTimer::singleShot(int(deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    m_names.removeOne(name);
    return true;
}

void OwnNotifications::onPosted(const QDBusMessage& message) {
    // The sender is compared by unique connection name, which differs for each connection to the
    // bus.
    if (message.service() != QDBusConnection::sessionBus().baseService())
        return;
    m_names.append(message.arguments().value(0).toString());
    Q_EMIT arrived();
}

} // namespace corvane::test
