#pragma once

// Judges from the tunnel's last completed handshake whether it is healthy, should move to the
// backup peer, or needs a new configuration. Remembers the one move to the backup; reads no
// clock: the caller passes the time.

#include "Support/TimeInterval.h"
#include "Support/ValueHash.h"

#include <QDateTime>

#include <optional>

namespace corvane {

class FailoverPolicy {
public:
    enum class Decision {
        healthy,        // nothing to do
        switchToBackup, // move the tunnel to the backup peer; the move is already recorded
        needNewConfig,  // obtain a new device configuration
    };

    static constexpr TimeInterval checkInterval{5}; // how often the caller may want to decide
    static constexpr TimeInterval firstHandshakeTimeout{15};
    static constexpr TimeInterval staleHandshakeTimeout{180};
    static constexpr TimeInterval backupGrace{30}; // the backup's time before a new configuration

    FailoverPolicy() = default;

    // `since`: from when a first handshake is expected; `hasBackup`: whether the configuration
    // has a backup peer. Only a move to the backup changes the policy.
    Decision decide(const std::optional<QDateTime>& lastHandshake, const QDateTime& since, bool hasBackup,
                    const QDateTime& now);
    // Back on the primary, as after construction.
    void reset();

    bool onBackup() const { return m_onBackup; }
    const std::optional<QDateTime>& switchedAt() const { return m_switchedAt; }

    bool operator==(const FailoverPolicy&) const = default;

private:
    bool m_onBackup = false;
    std::optional<QDateTime> m_switchedAt;
};

inline size_t qHash(const FailoverPolicy& p, size_t seed = 0) {
    return hashFields(seed, p.onBackup(), p.switchedAt());
}

} // namespace corvane
