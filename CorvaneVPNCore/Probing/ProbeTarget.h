#pragma once

#include "Models/Location.h"
#include "Support/ValueHash.h"

#include <QString>

#include <optional>

namespace corvane {

// A location to probe: its code, the key of its result, and its probe endpoint.
struct ProbeTarget {
    QString code;
    LocationProbe probe;

    // Nothing for a location without a probe endpoint.
    static std::optional<ProbeTarget> fromLocation(const Location& location);

    bool operator==(const ProbeTarget&) const = default;
};

inline size_t qHash(const ProbeTarget& target, size_t seed = 0) {
    return hashFields(seed, target.code, target.probe.host, target.probe.port);
}

} // namespace corvane
