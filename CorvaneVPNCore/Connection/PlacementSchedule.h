#pragma once

// When the next check of the device's placement is due. Reads no clock and draws no random
// numbers: the caller passes the time and its own jitter fraction.

#include "Support/TimeInterval.h"
#include "Support/ValueHash.h"

#include <QDateTime>

#include <optional>

namespace corvane {

class PlacementSchedule {
public:
    static constexpr TimeInterval defaultInterval{120}; // first check, and when the service set no delay
    static constexpr TimeInterval minimumInterval{30};  // floor of the delay the service asks for
    static constexpr double maximumJitter = 0.2;        // largest fraction added to an interval

    // The first check falls due 120 s after `now`.
    explicit PlacementSchedule(const QDateTime& now);

    bool isDue(const QDateTime& now) const { return now >= m_next; }
    // `checkAfter` is the delay the service asked for, if any; `jitter` the caller's fraction,
    // bounded to 0…0.2.
    void scheduleNext(const QDateTime& now, std::optional<TimeInterval> checkAfter, double jitter);

    const QDateTime& next() const { return m_next; }

    bool operator==(const PlacementSchedule&) const = default;

private:
    QDateTime m_next;
};

inline size_t qHash(const PlacementSchedule& s, size_t seed = 0) {
    return hashFields(seed, s.next());
}

} // namespace corvane
