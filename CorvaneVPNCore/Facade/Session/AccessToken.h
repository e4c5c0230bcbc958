#pragma once

#include "Support/ValueHash.h"

#include <QDateTime>
#include <QString>

namespace corvane {

// A bearer token of the service and when the service stops accepting it.
struct AccessToken {
    QString value; // sent as "Bearer " followed by it
    QDateTime expiresAt;

    bool operator==(const AccessToken&) const = default;
};

inline size_t qHash(const AccessToken& token, size_t seed = 0) {
    return hashFields(seed, token.value, token.expiresAt);
}

} // namespace corvane
