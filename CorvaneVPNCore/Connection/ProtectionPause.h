#pragma once

// The user can pause the service's filtering DNS for a while. The deadline lives in the
// app-group defaults shared by the application and the tunnel extension.

#include "Support/SharedNames.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane::platform {
class Defaults;
}

namespace corvane::ProtectionPause {

inline constexpr qint64 defaultMinutes = 15; // when no length, or a non-positive one, is asked for
inline constexpr qint64 maximumMinutes = 60;

// The defaults key of the deadline: seconds since 1970 as a double; no entry means no pause.
inline const QString& storageKey = SharedNames::protectionPausedUntil;

// 15 for none or ≤ 0, else at most 60. Shorter pauses stay as asked: 15 is no lower bound.
qint64 clampedMinutes(std::optional<qint64> minutes);

// The deadline of the pause in force, if any. A pause that has ended clears itself here. A stored
// deadline later than `now` plus the longest pause, or one that is no time at all, is not
// trusted as it stands: the first is cut to now plus 60 minutes and stored so, the second removed.
std::optional<QDateTime> pausedUntil(platform::Defaults* defaults, const QDateTime& now);
// Stores the deadline, or removes it when absent. Without a store both do nothing.
void setPausedUntil(const std::optional<QDateTime>& deadline, platform::Defaults* defaults);

} // namespace corvane::ProtectionPause
