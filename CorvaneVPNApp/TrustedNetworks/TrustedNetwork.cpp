/*
 * Hashes a trusted network over all its fields; hashing has_value() too lets an absent security
 * flag differ from false.
 */
#include "TrustedNetworks/TrustedNetwork.h"

namespace corvane {

size_t qHash(const TrustedNetwork& network, size_t seed) {
    return qHashMulti(seed, network.ssid, qHashRange(network.bssids.begin(), network.bssids.end()),
                      network.secured.has_value(), network.secured.value_or(false),
                      network.addedAt.value_or(QDateTime()));
}

} // namespace corvane
