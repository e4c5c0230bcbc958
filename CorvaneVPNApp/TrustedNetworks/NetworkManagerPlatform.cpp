/*
 * Installs two factories that create a Wi-Fi reader and a path monitor on demand. Each captures
 * its own copy of the address, so the caller's may go away.
 */
#include "TrustedNetworks/NetworkManagerPlatform.h"

#include "TrustedNetworks/CurrentWiFi.h"

#include "Network/NetworkManagerPathMonitor.h"

namespace corvane {

void useNetworkManager(AppPlatform& platform, const NetworkManagerAddress& address) {
    platform.currentWiFi = [address] {
        return readCurrentWiFi(platform::NetworkManagerWiFi(address.bus, address.service));
    };
    platform.makePathMonitor = [address]() -> std::unique_ptr<platform::PathMonitor> {
        return std::make_unique<platform::NetworkManagerPathMonitor>(address.bus, address.service);
    };
}

} // namespace corvane
