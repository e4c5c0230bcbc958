/*
 * Runs the connection state machine: handle() applies one event to the current state, and an event
 * that does not fit that state leaves it as it was. Changes go through enter(), which also notes
 * the time, except for cold-start news, which must keep the time already running. Nothing expires
 * by itself: time-outs are checked only when a Tick arrives, against the time enter() noted.
 */
#include "Connection/ConnectionMachine.h"

#include "Support/Overloaded.h"

namespace corvane {

namespace {

using State = ConnectionState;
using Event = ConnectionEvent;

} // namespace

ConnectionState ConnectionMachine::handle(const ConnectionEvent& event, const QDateTime& now) {
    const bool connecting = m_state.is<State::Connecting>();
    const bool connected = m_state.is<State::Connected>();
    const bool reconnecting = m_state.is<State::Reconnecting>();
    const bool failed = m_state.is<State::Failed>();
    const bool disconnected = m_state.is<State::Disconnected>();

    // A case of the event variant that has no handler here fails to compile.
    std::visit(Overloaded{
                   [&](const Event::ConnectRequested&) {
                       // Asking again while connecting must not restart the time-out.
                       if (!connecting)
                           enter(State::connecting(), now);
                   },
                   [&](const Event::LocationStarting& e) {
                       // The cold-start limit counts from entering connecting, so enteredAt stays.
                       if (connecting)
                           m_state = State::connecting(e.coldStart);
                   },
                   [&](const Event::FirstHandshake& e) {
                       if (connecting || reconnecting)
                           enter(State::connected(e.at), now);
                   },
                   [&](const Event::HandshakesMissed&) {
                       if (connected)
                           enter(State::reconnecting(), now);
                   },
                   [&](const Event::NetworkChanged&) {
                       if (connected)
                           enter(State::reconnecting(), now);
                   },
                   [&](const Event::HandshakeRecovered& e) {
                       if (reconnecting)
                           enter(State::connected(e.at), now);
                   },
                   [&](const Event::Failed& e) {
                       // A failed state keeps its first reason.
                       if (m_state.isActive())
                           enter(State::failed(e.reason), now);
                   },
                   [&](const Event::DisconnectRequested&) { enter(State::disconnected(), now); },
                   [&](const Event::Dismissed&) {
                       if (failed)
                           enter(State::disconnected(), now);
                   },
                   [&](const Event::TunnelFound& e) {
                       // A connection the machine already follows is kept over the found one. A
                       // found connecting state gets its full time-out from `now`, whenever the
                       // tunnel really began.
                       if ((disconnected || failed) && e.state.isActive())
                           enter(e.state, now);
                   },
                   [&](const Event::StoppedElsewhere&) {
                       if (m_state.isActive())
                           enter(State::disconnected(), now);
                   },
                   [&](const Event::Tick& e) { timeOut(e.at); },
               },
               event.value());
    return m_state;
}

// Entry times come from handle()'s `now` and from ticks, and are later subtracted from tick times,
// so callers must take both from the same clock.
void ConnectionMachine::enter(ConnectionState state, const QDateTime& at) {
    m_state = std::move(state);
    m_enteredAt = at;
}

void ConnectionMachine::timeOut(const QDateTime& at) {
    // Without an entry time there is nothing to measure from.
    if (!m_enteredAt)
        return;
    const TimeInterval elapsed = intervalBetween(*m_enteredAt, at);
    if (const auto* connecting = m_state.as<State::Connecting>()) {
        // Read before enter() replaces m_state, into which `connecting` points. The limit follows
        // the state at this tick: if the cold-start news came 5 s after connecting began, those 5
        // s already count towards coldStartTimeout.
        const bool coldStart = connecting->starting.has_value();
        if (elapsed >= (coldStart ? coldStartTimeout : connectTimeout))
            enter(State::failed(coldStart ? FailureReason::locationUnavailable
                                          : FailureReason::handshakeTimeout),
                  at);
    } else if (m_state.is<State::Reconnecting>() && !holdsWhileReconnecting) {
        // Not reached when holdsWhileReconnecting is set: reconnecting then lasts until some event
        // other than a tick ends it.
        if (elapsed >= reconnectTimeout)
            enter(State::failed(FailureReason::handshakeTimeout), at);
    }
}

} // namespace corvane
