#pragma once

#include "Support/ValueHash.h"

#include <QString>

#include <optional>

namespace corvane {

// The residential-IP offer of a location.
struct ResidentialOffer {
    bool available = false;     // a residential IP can be had in this location now
    std::optional<QString> isp; // the home internet provider that supplies them

    bool operator==(const ResidentialOffer&) const = default;
};

inline size_t qHash(const ResidentialOffer& o, size_t seed = 0) {
    return hashFields(seed, o.available, o.isp);
}

} // namespace corvane
