#pragma once

// When the next opt-in request is due: long after a success, short after a failure. Reads no
// clock: the caller passes the time.

#include "Support/TimeInterval.h"
#include "Support/ValueHash.h"

#include <QDateTime>

#include <optional>

namespace corvane {

class OptInSchedule {
public:
    static constexpr TimeInterval successInterval{21600}; // six hours
    static constexpr TimeInterval retryInterval{300};     // five minutes

    // Due at once.
    OptInSchedule() = default;

    bool isDue(const QDateTime& now) const { return !m_next || now >= *m_next; }
    void scheduleAfterSuccess(const QDateTime& now) { schedule(now, successInterval); }
    void scheduleAfterFailure(const QDateTime& now) { schedule(now, retryInterval); }
    void schedule(const QDateTime& now, TimeInterval after) { m_next = addingInterval(now, after); }
    // Due at once again.
    void reset() { m_next.reset(); }

    // Absent: due at once.
    const std::optional<QDateTime>& next() const { return m_next; }

    bool operator==(const OptInSchedule&) const = default;

private:
    std::optional<QDateTime> m_next;
};

inline size_t qHash(const OptInSchedule& s, size_t seed = 0) {
    return hashFields(seed, s.next());
}

} // namespace corvane
