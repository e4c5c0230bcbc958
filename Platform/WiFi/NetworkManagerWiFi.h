#pragma once

#include "WiFi/WiFiReading.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QString>

#include <chrono>
#include <optional>

namespace corvane::platform {

// Reads the current Wi-Fi from NetworkManager: the access point that the primary connection's
// device is associated with. No Wi-Fi, no NetworkManager, no bus, an error or a call that gets no
// answer in time all read as no Wi-Fi; reading never fails. A copyable value: a read keeps what
// it needs, so the reader may go away while one runs.
class NetworkManagerWiFi {
public:
    static constexpr const char* kService = "org.freedesktop.NetworkManager";
    static constexpr std::chrono::milliseconds defaultCallTimeout{2000};

    // Production reads the system bus; tests pass a bus and a service name of their own.
    explicit NetworkManagerWiFi(QDBusConnection bus = QDBusConnection::systemBus(),
                                QString service = QString::fromLatin1(kService),
                                std::chrono::milliseconds callTimeout = defaultCallTimeout);

    // Each of the few calls it makes is bounded by the call time-out.
    QCoro::Task<std::optional<WiFiReading>> read() const;

private:
    QDBusConnection m_bus;
    QString m_service;
    std::chrono::milliseconds m_callTimeout;
};

} // namespace corvane::platform
