/*
 * Chooses between the normal and the pause DNS servers from the arguments alone, with no stored
 * state, so the answer changes when a caller asks again after the deadline.
 */
#include "Connection/TunnelDNS.h"

namespace corvane::TunnelDNS {

bool isPauseActive(const std::optional<QList<QString>>& pauseDNS, const std::optional<QDateTime>& pausedUntil,
                   const QDateTime& now) {
    return pausedUntil && pauseDNS && !pauseDNS->isEmpty() && *pausedUntil > now;
}

QList<QString> servers(const QList<QString>& dns, const std::optional<QList<QString>>& pauseDNS,
                       const std::optional<QDateTime>& pausedUntil, const QDateTime& now) {
    // Dereferencing is sound because isPauseActive() is true only when the list is present and not
    // empty.
    return isPauseActive(pauseDNS, pausedUntil, now) ? *pauseDNS : dns;
}

} // namespace corvane::TunnelDNS
