/*
 * Awaits one reading from the given reader and converts it, passing an absent reading through.
 */
#include "TrustedNetworks/CurrentWiFi.h"

namespace corvane {

QCoro::Task<std::optional<WiFiNetwork>> readCurrentWiFi(platform::NetworkManagerWiFi reader) {
    const auto reading = co_await reader.read();
    if (!reading)
        co_return std::nullopt;
    co_return WiFiNetwork::fromReading(*reading);
}

} // namespace corvane
