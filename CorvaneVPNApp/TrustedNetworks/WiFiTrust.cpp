/*
 * Judges a network by its name, then its security, then its router, stopping at the first check
 * that decides.
 */
#include "TrustedNetworks/WiFiTrust.h"

#include <algorithm>

namespace corvane {

WiFiTrust WiFiTrust::evaluate(const WiFiNetwork& network, const QList<TrustedNetwork>& list) {
    const auto entry = std::find_if(list.cbegin(), list.cend(), [&](const TrustedNetwork& candidate) {
        return candidate.ssid == network.ssid;
    });
    if (entry == list.cend())
        return untrusted();
    // Comes before the router check, so an open network warns even on a known router.
    if (entry->secured.value_or(false) && !network.secured)
        return lostSecurity(network);
    if (!network.bssid || entry->bssids.isEmpty() || entry->bssids.contains(*network.bssid))
        return trusted();
    return unfamiliarRouter(network);
}

} // namespace corvane
