#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

// The running time of a connection as "HH:MM:SS"; hours are not wrapped at 24 and take as many
// digits as they need. Nothing below a second, nothing negative.
QString formatElapsed(double seconds);

// A date as a phrase relative to `reference`, or to the clock when there is none ("yesterday",
// "in 2 hours", "now"); "never" for no date.
QString formatRelative(const std::optional<QDateTime>& date,
                       const std::optional<QDateTime>& reference = std::nullopt);

} // namespace corvane
