#pragma once

#include "Network/NetworkInterface.h"

#include <QList>
#include <QObject>

namespace corvane::platform {

// Watches the machine's network path. Implementations report the raw path; this base leaves out
// the prohibited interface types, so a tunnel or the loopback interface is never offered when the
// caller asked for the physical network.
class PathMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Interfaces of these types never appear in a reported path. Set before start().
    void setProhibitedInterfaceTypes(QList<InterfaceType> types) { m_prohibited = std::move(types); }
    QList<InterfaceType> prohibitedInterfaceTypes() const { return m_prohibited; }

    // Starts reporting. The first path arrives from the event loop, never from within start().
    void start();
    // Stops reporting: no path is delivered after this.
    void cancel();
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void pathUpdated(const corvane::platform::NetworkPath& path);

protected:
    virtual void begin() = 0;
    virtual void end() {}
    // Reports a path as the system sees it; dropped when the monitor is not running.
    void deliver(const NetworkPath& path);

private:
    QList<InterfaceType> m_prohibited;
    bool m_running = false;
};

} // namespace corvane::platform
