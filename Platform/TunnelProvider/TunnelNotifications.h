#pragma once

#include "TunnelProvider/VPNStatus.h"

#include <QObject>

namespace corvane::platform {

class VPNConnection;

// The process's notices about tunnel configurations: a connection's status changed, or the saved
// configurations changed. Both are delivered from the event loop, never from inside the change.
class TunnelNotifications : public QObject {
    Q_OBJECT
public:
    static TunnelNotifications& shared();

    // Carries the status the connection reached and the number of that change, so that an
    // observer sees every step even when the connection has moved on before the notice is
    // delivered, and can tell the steps before it began watching.
    void postStatusChange(VPNConnection* connection, VPNStatus status, quint64 change);
    void postConfigurationChange();

Q_SIGNALS:
    void statusDidChange(corvane::platform::VPNConnection* connection, corvane::platform::VPNStatus status,
                         quint64 change);
    void configurationDidChange();
};

} // namespace corvane::platform
