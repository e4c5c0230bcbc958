/*
 * Keeps the deadline of a protection pause in the shared defaults and bounds it whenever it is
 * read. Reading can also write: pausedUntil() removes an ended or unusable entry and shortens one
 * that lies too far ahead through setPausedUntil(). The setter itself applies no limit.
 */
#include "Connection/ProtectionPause.h"

#include "Support/TimeInterval.h"

#include "Defaults/Defaults.h"

#include <cmath>

namespace corvane::ProtectionPause {

qint64 clampedMinutes(std::optional<qint64> minutes) {
    // Zero and negative lengths count as not given: 0 gives 15, 5 stays 5 and 90 becomes 60.
    if (!minutes || *minutes <= 0)
        return defaultMinutes;
    return std::min(*minutes, maximumMinutes);
}

std::optional<QDateTime> pausedUntil(platform::Defaults* defaults, const QDateTime& now) {
    if (!defaults || !defaults->object(storageKey))
        return std::nullopt;
    const double seconds = defaults->doubleValue(storageKey);
    // NaN compares false with everything, so it has to be caught before the number is turned into
    // a date and compared.
    if (std::isnan(seconds)) {
        defaults->removeObject(storageKey);
        return std::nullopt;
    }
    const QDateTime deadline = dateFromSecondsSince1970(seconds);
    // A deadline equal to `now` has already ended.
    if (deadline <= now) {
        defaults->removeObject(storageKey);
        return std::nullopt;
    }
    // Whoever can write the shared defaults must not be able to switch the filter off for good.
    const QDateTime latest = now.addSecs(maximumMinutes * 60);
    if (deadline > latest) {
        // Storing the cut deadline keeps it fixed. A deadline of 20:00 read at 12:00 becomes
        // 13:00, and a read at 12:30 still gives 13:00; unstored, it would slide to 13:30.
        setPausedUntil(latest, defaults);
        return latest;
    }
    return deadline;
}

void setPausedUntil(const std::optional<QDateTime>& deadline, platform::Defaults* defaults) {
    if (!defaults)
        return;
    if (!deadline)
        defaults->removeObject(storageKey);
    else
        defaults->set(secondsSince1970(*deadline), storageKey);
}

} // namespace corvane::ProtectionPause
