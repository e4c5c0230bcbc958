/*
 * Queues failedToRegister on the event loop, so a caller can still connect to it after asking.
 */
#include "UserNotifications/RemoteNotifications.h"

#include <QMetaObject>

namespace corvane::platform {

void RemoteNotifications::registerForRemoteNotifications() {
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT failedToRegister(QString::fromLatin1(kUnavailable)); }, Qt::QueuedConnection);
}

} // namespace corvane::platform
