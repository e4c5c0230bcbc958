/*
 * Carries one connection event as a value: a variant of small structs, each holding just the data
 * its event brings. An event is built through the named factories or by implicit conversion from
 * one of the structs, and is read with std::visit on value() or with as(). Equality and qHash both
 * work on the variant, so events can be compared and used as hash keys.
 */
#pragma once

// Everything that can move the connection state; only ConnectionMachine interprets events.

#include "Connection/ConnectionState.h"
#include "Problems/FailureReason.h"
#include "Support/Overloaded.h"
#include "Support/ValueHash.h"

#include <QDateTime>

#include <variant>

namespace corvane {

class ConnectionEvent {
public:
    struct ConnectRequested {
        bool operator==(const ConnectRequested&) const = default;
    };
    // The service answered that the chosen location is being started.
    struct LocationStarting {
        ConnectionState::ColdStart coldStart;
        bool operator==(const LocationStarting&) const = default;
    };
    // Accepted while connecting and while reconnecting, whereas HandshakeRecovered counts only
    // while reconnecting. In both, `at` goes into the connected state and is not the time its
    // entry is noted under.
    struct FirstHandshake {
        QDateTime at;
        bool operator==(const FirstHandshake&) const = default;
    };
    // Moves only a connected state to reconnecting. A repeat while reconnecting changes nothing,
    // so it does not restart the reconnect time-out; NetworkChanged behaves the same.
    struct HandshakesMissed {
        bool operator==(const HandshakesMissed&) const = default;
    };
    struct NetworkChanged {
        bool operator==(const NetworkChanged&) const = default;
    };
    struct HandshakeRecovered {
        QDateTime at;
        bool operator==(const HandshakeRecovered&) const = default;
    };
    struct Failed {
        FailureReason reason = FailureReason::handshakeTimeout;
        bool operator==(const Failed&) const = default;
    };
    struct DisconnectRequested {
        bool operator==(const DisconnectRequested&) const = default;
    };
    // The user dismissed a failure.
    struct Dismissed {
        bool operator==(const Dismissed&) const = default;
    };
    // The system's tunnel was found in this state, for example already running at launch.
    struct TunnelFound {
        // Taken over only when it is active and the machine is disconnected or failed.
        ConnectionState state;
        bool operator==(const TunnelFound&) const = default;
    };
    // The tunnel was stopped outside the application.
    struct StoppedElsewhere {
        bool operator==(const StoppedElsewhere&) const = default;
    };
    // A clock tick for the time-outs.
    struct Tick {
        // This time, not the `now` given to handle(), is measured against the entry time, and it
        // becomes the entry time of a failure it causes.
        QDateTime at;
        bool operator==(const Tick&) const = default;
    };

    using Case = std::variant<ConnectRequested, LocationStarting, FirstHandshake, HandshakesMissed,
                              NetworkChanged, HandshakeRecovered, Failed, DisconnectRequested, Dismissed,
                              TunnelFound, StoppedElsewhere, Tick>;

    // Implicit, so that a factory can return a bare case. Without the constraint this template
    // would also be chosen over the copy constructor when copying a non-const ConnectionEvent.
    template <typename C>
    requires isCaseOf<C, Case> ConnectionEvent(C&& value) : m_case(std::forward<C>(value)) {}

    static ConnectionEvent connectRequested() { return ConnectRequested{}; }
    static ConnectionEvent locationStarting(ConnectionState::ColdStart coldStart) {
        return LocationStarting{std::move(coldStart)};
    }
    static ConnectionEvent firstHandshake(const QDateTime& at) { return FirstHandshake{at}; }
    static ConnectionEvent handshakesMissed() { return HandshakesMissed{}; }
    static ConnectionEvent networkChanged() { return NetworkChanged{}; }
    static ConnectionEvent handshakeRecovered(const QDateTime& at) { return HandshakeRecovered{at}; }
    static ConnectionEvent failed(FailureReason reason) { return Failed{reason}; }
    static ConnectionEvent disconnectRequested() { return DisconnectRequested{}; }
    static ConnectionEvent dismissed() { return Dismissed{}; }
    static ConnectionEvent tunnelFound(ConnectionState state) { return TunnelFound{std::move(state)}; }
    static ConnectionEvent stoppedElsewhere() { return StoppedElsewhere{}; }
    static ConnectionEvent tick(const QDateTime& at) { return Tick{at}; }

    const Case& value() const { return m_case; }
    // Null when the event holds another case. The pointer leads into this event and must not
    // outlive it.
    template <typename C> const C* as() const { return std::get_if<C>(&m_case); }

    bool operator==(const ConnectionEvent&) const = default;

private:
    Case m_case;
};

inline size_t qHash(const ConnectionEvent::LocationStarting& e, size_t seed = 0) {
    return hashFields(seed, e.coldStart);
}
inline size_t qHash(const ConnectionEvent::FirstHandshake& e, size_t seed = 0) {
    return hashFields(seed, e.at);
}
// Gives the same hash as a FirstHandshake with the same time; equality still tells the two apart,
// because variants compare which case they hold first.
inline size_t qHash(const ConnectionEvent::HandshakeRecovered& e, size_t seed = 0) {
    return hashFields(seed, e.at);
}
inline size_t qHash(const ConnectionEvent::Failed& e, size_t seed = 0) {
    return hashFields(seed, e.reason);
}
inline size_t qHash(const ConnectionEvent::TunnelFound& e, size_t seed = 0) {
    return hashFields(seed, e.state);
}
inline size_t qHash(const ConnectionEvent::Tick& e, size_t seed = 0) {
    return hashFields(seed, e.at);
}
inline size_t qHash(const ConnectionEvent& e, size_t seed = 0) {
    return hashFields(seed, e.value());
}

} // namespace corvane
