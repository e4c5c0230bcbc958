/*
 * Edits a copy of the trusted list and hands it to setTrustedNetworkList, which compares, stores
 * and signals.
 */
#include "Preferences/Preferences.h"

#include "TrustedNetworks/TrustNetworkError.h"
#include "TrustedNetworks/WiFiNetwork.h"

#include <algorithm>

namespace corvane {

void Preferences::trust(const WiFiNetwork& network, const QDateTime& now) {
    if (!network.secured)
        throw TrustNetworkError::openNetwork();
    QList<TrustedNetwork> list = m_trustedNetworkList;
    const auto entry = std::find_if(list.begin(), list.end(), [&](const TrustedNetwork& candidate) {
        return candidate.ssid == network.ssid;
    });
    // Only the first entry of that name is updated. One migrated from the older names, with no
    // router or date, gains this router if known, becomes secured and gets now as its date. A
    // router already listed isn't added twice.
    if (entry != list.end()) {
        if (network.bssid && !entry->bssids.contains(*network.bssid))
            entry->bssids.append(*network.bssid);
        entry->secured = true;
        if (!entry->addedAt)
            entry->addedAt = now;
    } else {
        list.append(TrustedNetwork{
            network.ssid, network.bssid ? QList<QString>{*network.bssid} : QList<QString>{}, true, now});
    }
    setTrustedNetworkList(std::move(list));
}

void Preferences::removeTrustedNetwork(const QString& ssid) {
    QList<TrustedNetwork> list = m_trustedNetworkList;
    list.removeIf([&](const TrustedNetwork& entry) { return entry.ssid == ssid; });
    setTrustedNetworkList(std::move(list));
}

} // namespace corvane
