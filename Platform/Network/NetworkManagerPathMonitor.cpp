/*
 * Delivers the kernel's path after each start and again when D-Bus signals hint at a change. The
 * signals are only triggers: both slots lead to changeAnnounced(), which starts the settle timer,
 * and its timeout reads the routes and links anew. begin() subscribes and end() unsubscribes
 * through listen(), whose m_listening flag keeps the two in step.
 */
#include "Network/NetworkManagerPathMonitor.h"
#include "WiFi/NetworkManagerNames.h"

#include <algorithm>

namespace corvane::platform {

// Invalidated properties count like changed ones, since they too have a new value, only one that
// the signal doesn't carry.
bool announcesPathChange(const QString& interface, const QVariantMap& changed,
                         const QStringList& invalidated) {
    const auto onPath = [&interface](const QString& name) {
        if (interface == networkmanager::manager)
            return name == QLatin1String("State") || name == QLatin1String("PrimaryConnection") ||
                   name == QLatin1String("Connectivity");
        if (interface == networkmanager::wirelessDevice)
            return name == QLatin1String("ActiveAccessPoint");
        return false;
    };
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        if (onPath(it.key()))
            return true;
    return std::any_of(invalidated.cbegin(), invalidated.cend(), onPath);
}

NetworkManagerPathMonitor::NetworkManagerPathMonitor(QDBusConnection bus, QString service,
                                                     LinuxNetworkReader reader,
                                                     std::chrono::milliseconds settleTime, QObject* parent)
    : PathMonitor(parent), m_bus(std::move(bus)), m_service(std::move(service)), m_reader(std::move(reader)) {
    // Single shot, so that it falls inactive after each read and the next announcement can start a
    // new wait.
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleTime);
    connect(&m_settle, &QTimer::timeout, this, [this] { deliver(m_reader.currentPath()); });
}

// Covers a monitor destroyed while still running; after cancel() this call does nothing.
NetworkManagerPathMonitor::~NetworkManagerPathMonitor() {
    listen(false);
}

void NetworkManagerPathMonitor::begin() {
    // Subscribing before the first read is queued means that a change in between is announced
    // rather than lost.
    listen(true);
    QTimer::singleShot(0, this, [this] { deliver(m_reader.currentPath()); });
}

void NetworkManagerPathMonitor::end() {
    listen(false);
    // A wait left over from this run must not carry on into the next start.
    m_settle.stop();
}

// Calling it twice with the same value has no effect. When subscribing fails, m_listening stays
// false, so a later start tries again.
void NetworkManagerPathMonitor::listen(bool on) {
    if (on == m_listening)
        return;
    // An empty path listens to every object of the service: a Wi-Fi device announces its own
    // access point.
    if (on) {
        // Both connect or neither: half a subscription would miss changes without saying so.
        m_listening = m_bus.connect(m_service, networkmanager::rootPath, networkmanager::manager,
                                    QStringLiteral("StateChanged"), this, SLOT(stateChanged(uint)));
        if (m_listening && !m_bus.connect(m_service, QString(), networkmanager::properties,
                                          QStringLiteral("PropertiesChanged"), this,
                                          SLOT(propertiesChanged(QString, QVariantMap, QStringList)))) {
            m_bus.disconnect(m_service, networkmanager::rootPath, networkmanager::manager,
                             QStringLiteral("StateChanged"), this, SLOT(stateChanged(uint)));
            m_listening = false;
        }
        return;
    }
    m_bus.disconnect(m_service, networkmanager::rootPath, networkmanager::manager,
                     QStringLiteral("StateChanged"), this, SLOT(stateChanged(uint)));
    m_bus.disconnect(m_service, QString(), networkmanager::properties, QStringLiteral("PropertiesChanged"),
                     this, SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    m_listening = false;
}

void NetworkManagerPathMonitor::stateChanged(uint) {
    changeAnnounced();
}

void NetworkManagerPathMonitor::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                                  const QStringList& invalidated) {
    if (announcesPathChange(interface, changed, invalidated))
        changeAnnounced();
}

// With the default 250 ms, signals at 0, 100 and 240 ms cause one read at 250 ms, and a signal at
// 300 ms causes another at 550 ms. Restarting the timer on each signal instead would let a steady
// stream postpone the read without end.
void NetworkManagerPathMonitor::changeAnnounced() {
    // The first announcement starts the wait; those within it are read with it, so a steady stream
    // still delivers a path every settle time.
    if (isRunning() && !m_settle.isActive())
        m_settle.start();
}

} // namespace corvane::platform
