#include "Connection/PlacementSchedule.h"

#include <algorithm>

namespace corvane {

PlacementSchedule::PlacementSchedule(const QDateTime& now) : m_next(addingInterval(now, defaultInterval)) {}

void PlacementSchedule::scheduleNext(const QDateTime& now, std::optional<TimeInterval> checkAfter,
                                     double jitter) {
    // Written so that a delay that is not a number gives the floor too.
    TimeInterval base = defaultInterval;
    if (checkAfter)
        base = *checkAfter >= minimumInterval ? *checkAfter : minimumInterval;
    const double factor = jitter > 0 ? 1 + std::min(jitter, maximumJitter) : 1;
    m_next = addingInterval(now, base * factor);
}

} // namespace corvane
