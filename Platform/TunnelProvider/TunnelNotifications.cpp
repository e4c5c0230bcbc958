/*
 * Queues each notice on one shared object, whose signals are then emitted from the event loop of
 * the thread that object lives in.
 */
#include "TunnelProvider/TunnelNotifications.h"

#include "TunnelProvider/VPNConnection.h"

#include <QCoreApplication>
#include <QPointer>

namespace corvane::platform {

TunnelNotifications& TunnelNotifications::shared() {
    static auto* instance = new TunnelNotifications(); // lives for the process
    return *instance;
}

void TunnelNotifications::postStatusChange(VPNConnection* connection, VPNStatus status, quint64 change) {
    // The connection may be destroyed before the queued call runs; the guarded pointer is then
    // null and the notice is dropped.
    QPointer<VPNConnection> target(connection);
    QMetaObject::invokeMethod(
        this,
        [this, target, status, change] {
            if (target)
                Q_EMIT statusDidChange(target, status, change);
        },
        Qt::QueuedConnection);
}

void TunnelNotifications::postConfigurationChange() {
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT configurationDidChange(); }, Qt::QueuedConnection);
}

} // namespace corvane::platform
