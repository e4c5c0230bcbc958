#pragma once

#include "Support/ValueHash.h"

#include <QDateTime>
#include <QString>

namespace corvane {

// One place where the account is signed in. Identified by `id`, which signs it out.
struct SignedInSession {
    QString id;
    QString label;          // the service's description of where it is
    bool isApp = false;     // an app rather than a web browser
    bool isCurrent = false; // this Mac's own
    QDateTime lastActiveAt;

    bool operator==(const SignedInSession&) const = default;
};

inline size_t qHash(const SignedInSession& s, size_t seed = 0) {
    return hashFields(seed, s.id, s.label, s.isApp, s.isCurrent, s.lastActiveAt);
}

} // namespace corvane
