#pragma once

#include "Support/ValueHash.h"

#include <QString>

#include <optional>

namespace corvane {

// The public address the user's traffic leaves through, as the service sees it.
struct ExitIP {
    QString ip;
    std::optional<QString> countryCode;
    std::optional<QString> city;
    std::optional<QString> locationCode; // when it is one of the service's exits
    bool isProtected = false;            // one of the service's exits

    bool operator==(const ExitIP&) const = default;
};

inline size_t qHash(const ExitIP& e, size_t seed = 0) {
    return hashFields(seed, e.ip, e.countryCode, e.city, e.locationCode, e.isProtected);
}

} // namespace corvane
