#pragma once

#include <QObject>

namespace corvane::platform {

class VPNConnection;

// The process's notices about tunnel configurations: a connection's status changed, or the saved
// configurations changed. Both are delivered from the event loop, never from inside the change.
class TunnelNotifications : public QObject {
    Q_OBJECT
public:
    static TunnelNotifications& shared();

    void postStatusChange(VPNConnection* connection);
    void postConfigurationChange();

Q_SIGNALS:
    void statusDidChange(corvane::platform::VPNConnection* connection);
    void configurationDidChange();
};

} // namespace corvane::platform
