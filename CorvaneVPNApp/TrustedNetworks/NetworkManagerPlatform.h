#pragma once

#include "Model/AppPlatform.h"

#include "WiFi/NetworkManagerWiFi.h"

#include <QDBusConnection>
#include <QString>

namespace corvane {

// Where NetworkManager answers: the system's own, or a stand-in on a private bus for a program
// under test.
struct NetworkManagerAddress {
    QDBusConnection bus = QDBusConnection::systemBus();
    QString service = QString::fromLatin1(platform::NetworkManagerWiFi::kService);
};

// Points the model's Wi-Fi reading and its path monitor at one NetworkManager.
void useNetworkManager(AppPlatform& platform, const NetworkManagerAddress& address);

} // namespace corvane
