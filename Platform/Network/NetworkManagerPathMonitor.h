#pragma once

#include "Network/LinuxNetworkReader.h"
#include "Network/PathMonitor.h"

#include <QDBusConnection>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <chrono>

namespace corvane::platform {

// Whether a PropertiesChanged announcement of NetworkManager can mean another path: the manager's
// state, primary connection or connectivity, or the access point of a Wi-Fi device. Signal
// strength, statistics and a connection's activation steps are no new path.
bool announcesPathChange(const QString& interface, const QVariantMap& changed,
                         const QStringList& invalidated);

// The machine's path, read from the kernel's routes and links when it starts and again after each
// change that NetworkManager announces (its state, the primary connection, connectivity, the
// access point a Wi-Fi device is on). Without NetworkManager, or without a bus, only the first
// path arrives.
class NetworkManagerPathMonitor final : public PathMonitor {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.NetworkManager";
    // NetworkManager announces one change in several signals; they are read as one after this.
    static constexpr std::chrono::milliseconds defaultSettleTime{250};

    // Production listens on the system bus; tests pass a bus and a service name of their own.
    explicit NetworkManagerPathMonitor(QDBusConnection bus = QDBusConnection::systemBus(),
                                       QString service = QString::fromLatin1(kService),
                                       LinuxNetworkReader reader = LinuxNetworkReader(),
                                       std::chrono::milliseconds settleTime = defaultSettleTime,
                                       QObject* parent = nullptr);
    ~NetworkManagerPathMonitor() override;

    // Whether the monitor hears NetworkManager's announcements (false without a bus).
    bool isListening() const { return m_listening; }

protected:
    void begin() override;
    void end() override;

private Q_SLOTS:
    void stateChanged(uint state);
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);

private:
    void listen(bool on);
    void changeAnnounced();

    QDBusConnection m_bus;
    QString m_service;
    LinuxNetworkReader m_reader;
    QTimer m_settle;
    bool m_listening = false;
};

} // namespace corvane::platform
