#pragma once

#include "TrustedNetworks/WiFiNetwork.h"

#include "WiFi/NetworkManagerWiFi.h"

#include <QCoroTask>

#include <optional>

namespace corvane {

// The Wi-Fi this computer is on, for the trust check and the smart choice. Reading the router's
// address needs no permission here, so it is always read; nothing when not on Wi-Fi or when the
// system can't tell.
QCoro::Task<std::optional<WiFiNetwork>>
readCurrentWiFi(platform::NetworkManagerWiFi reader = platform::NetworkManagerWiFi());

} // namespace corvane
