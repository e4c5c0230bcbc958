#pragma once

#include "Support/ValueHash.h"
#include "TrustedNetworks/TrustedNetwork.h"
#include "TrustedNetworks/WiFiNetwork.h"

#include <QList>

#include <variant>

namespace corvane {

// The verdict on the current Wi-Fi against the trusted list. A trusted name alone is easy to
// imitate, so a known name on an unknown router, or a once secured network that is open now, is
// a warning that carries the network.
struct WiFiTrust {
    struct UnfamiliarRouter {
        WiFiNetwork network;
        bool operator==(const UnfamiliarRouter&) const = default;
    };
    struct LostSecurity {
        WiFiNetwork network;
        bool operator==(const LostSecurity&) const = default;
    };
    struct Untrusted {
        bool operator==(const Untrusted&) const = default;
    };
    struct Trusted {
        bool operator==(const Trusted&) const = default;
    };

    std::variant<UnfamiliarRouter, LostSecurity, Untrusted, Trusted> value;

    static WiFiTrust unfamiliarRouter(WiFiNetwork network) { return {UnfamiliarRouter{std::move(network)}}; }
    static WiFiTrust lostSecurity(WiFiNetwork network) { return {LostSecurity{std::move(network)}}; }
    static WiFiTrust untrusted() { return {Untrusted{}}; }
    static WiFiTrust trusted() { return {Trusted{}}; }

    // Only the first entry with the network's name decides. Pure.
    static WiFiTrust evaluate(const WiFiNetwork& network, const QList<TrustedNetwork>& list);

    bool operator==(const WiFiTrust&) const = default;
};

inline size_t qHash(const WiFiTrust::UnfamiliarRouter& v, size_t seed = 0) {
    return hashFields(seed, v.network);
}
inline size_t qHash(const WiFiTrust::LostSecurity& v, size_t seed = 0) {
    return hashFields(seed, v.network);
}
inline size_t qHash(const WiFiTrust& trust, size_t seed = 0) {
    return hashFields(seed, trust.value);
}

} // namespace corvane
