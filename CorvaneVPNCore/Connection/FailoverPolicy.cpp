#include "Connection/FailoverPolicy.h"

#include <algorithm>

namespace corvane {

FailoverPolicy::Decision FailoverPolicy::decide(const std::optional<QDateTime>& lastHandshake,
                                                const QDateTime& since, bool hasBackup,
                                                const QDateTime& now) {
    // The wait for a first handshake starts at `since`, or at the move to the backup when that
    // came later (a move before `since` was under an earlier configuration).
    const QDateTime anchor = std::max(m_switchedAt.value_or(since), since);

    // A handshake from before the anchor was with the other peer or configuration.
    const bool overdue = lastHandshake && *lastHandshake >= anchor
                             ? intervalBetween(*lastHandshake, now) >= staleHandshakeTimeout
                             : intervalBetween(anchor, now) >= firstHandshakeTimeout;
    if (!overdue)
        return Decision::healthy;

    if (hasBackup && !m_onBackup) {
        m_onBackup = true;
        m_switchedAt = now;
        return Decision::switchToBackup;
    }
    if (m_onBackup && m_switchedAt && intervalBetween(*m_switchedAt, now) < backupGrace)
        return Decision::healthy;
    return Decision::needNewConfig;
}

void FailoverPolicy::reset() {
    m_onBackup = false;
    m_switchedAt.reset();
}

} // namespace corvane
