/*
 * Builds the network value from a platform reading, with the router address brought to one
 * spelling.
 */
#include "TrustedNetworks/WiFiNetwork.h"

#include "WiFi/WiFiReading.h"

#include <QStringList>

namespace corvane {

WiFiNetwork::WiFiNetwork(QString ssid, std::optional<QString> bssid, bool secured)
    : ssid(std::move(ssid)), bssid(bssid ? std::optional(normalizeBSSID(*bssid)) : std::nullopt),
      secured(secured) {}

WiFiNetwork WiFiNetwork::fromReading(const platform::WiFiReading& reading) {
    return WiFiNetwork(reading.ssid, reading.bssid, reading.secured);
}

QString WiFiNetwork::normalizeBSSID(const QString& bssid) {
    QStringList pieces = bssid.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Padding makes spellings of one address compare equal: "0:1B" and "00:1b" both become
    // "00:1b".
    for (QString& piece : pieces)
        if (piece.size() == 1)
            piece.prepend(QLatin1Char('0'));
    return pieces.join(QLatin1Char(':'));
}

} // namespace corvane
