#pragma once

// Which DNS servers the tunnel uses: the configuration's normal ones, or its pause servers while
// a protection pause is in force.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvane::TunnelDNS {

// A deadline later than `now` and a non-empty pause list. Without pause servers a pause never
// changes the servers, whatever deadline is stored.
bool isPauseActive(const std::optional<QList<QString>>& pauseDNS, const std::optional<QDateTime>& pausedUntil,
                   const QDateTime& now);
QList<QString> servers(const QList<QString>& dns, const std::optional<QList<QString>>& pauseDNS,
                       const std::optional<QDateTime>& pausedUntil, const QDateTime& now);

} // namespace corvane::TunnelDNS
