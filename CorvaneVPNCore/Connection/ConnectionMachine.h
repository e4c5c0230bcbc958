#pragma once

// Moves the connection state on events and on time. A plain value without timers of its own: the
// owner feeds every event with the current time, and `tick` events for the time-outs.

#include "Connection/ConnectionEvent.h"
#include "Connection/ConnectionState.h"
#include "Support/TimeInterval.h"
#include "Support/ValueHash.h"

#include <QDateTime>

#include <optional>

namespace corvane {

class ConnectionMachine {
public:
    static constexpr TimeInterval connectTimeout{20};    // connecting without a cold start
    static constexpr TimeInterval coldStartTimeout{180}; // connecting while the location starts
    static constexpr TimeInterval reconnectTimeout{30};  // reconnecting while not holding

    explicit ConnectionMachine(ConnectionState state = {}, std::optional<QDateTime> enteredAt = std::nullopt)
        : m_state(std::move(state)), m_enteredAt(std::move(enteredAt)) {}

    const ConnectionState& state() const { return m_state; }
    // When the current state was entered; the base of every time-out.
    const std::optional<QDateTime>& enteredAt() const { return m_enteredAt; }

    // Applies the event, when it applies in the current state, and returns the state after it.
    // An event that does not apply leaves the machine as it is; nothing is ever refused.
    ConnectionState handle(const ConnectionEvent& event, const QDateTime& now);

    // With the kill switch on a reconnecting tunnel must not time out into failure: the owner
    // copies the setting here before each event. handle() never changes it.
    bool holdsWhileReconnecting = false;

    bool operator==(const ConnectionMachine&) const = default;

private:
    void enter(ConnectionState state, const QDateTime& at);
    void timeOut(const QDateTime& at);

    ConnectionState m_state;
    std::optional<QDateTime> m_enteredAt;
};

inline size_t qHash(const ConnectionMachine& m, size_t seed = 0) {
    return hashFields(seed, m.state(), m.enteredAt(), m.holdsWhileReconnecting);
}

} // namespace corvane
