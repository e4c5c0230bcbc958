#include "TrustedNetworks/NetworkManagerPlatform.h"

#include "TrustedNetworks/CurrentWiFi.h"

#include "Network/NetworkManagerPathMonitor.h"

namespace corvane {

void useNetworkManager(AppPlatform& platform, QDBusConnection bus, QString service) {
    platform.currentWiFi = [bus, service] {
        return readCurrentWiFi(platform::NetworkManagerWiFi(bus, service));
    };
    platform.makePathMonitor = [bus, service]() -> std::unique_ptr<platform::PathMonitor> {
        return std::make_unique<platform::NetworkManagerPathMonitor>(bus, service);
    };
}

} // namespace corvane
