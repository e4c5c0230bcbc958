/*
 * Tests the connection state machine, which takes events together with the current time and
 * returns the state it ends in. One test tries every listed event in each of six start states;
 * another plays longer sequences to reach the time-outs. The machine has no timer of its own, so
 * time passes only through the tick events fed to it. The remaining tests cover the flag that
 * suspends the reconnect time-out, polling by a manual clock, and equality and hashing. Times are
 * seconds relative to a fixed instant T.
 */
#include "Connection/ConnectionMachine.h"

#include "ConnectionTesting.h"
#include "Support/ManualClock.h"

#include <gtest/gtest.h>

#include <QSet>

#include <array>
#include <vector>

using namespace corvane;
using corvane::test::at;
using corvane::test::T;
using E = ConnectionEvent;
using S = ConnectionState;

namespace {

const S::ColdStart lagos{QStringLiteral("Lagos"), 90};
const S::ColdStart accra{QStringLiteral("Accra"), 30};

// The states every event is tried in, each entered at T.
const std::array<S, 6> startStates = {
    S::disconnected(),     S::connecting(),   S::connecting(lagos),
    S::connected(at(-60)), S::reconnecting(), S::failed(FailureReason::handshakeTimeout),
};
// Matched to startStates by index and used only in failure messages, so the two arrays must keep
// the same order.
const char* const startNames[] = {"disconnected", "connecting",   "connecting with a cold start",
                                  "connected",    "reconnecting", "failed"};

struct Row {
    const char* name;
    E event;
    // The state after the event, per start state; none where the event is ignored.
    std::array<std::optional<S>, 6> after;
    // False for an event that changes the state's details without entering it anew. A location
    // that is starting up replaces the cold start data but keeps the entry time, so the time-out
    // still counts from when connecting began.
    bool movesEnteredAt = true;
};

// The time handed to handle is kept apart from the one inside the event, so that a sequence can
// make them disagree, as with a tick delivered late.
struct Step {
    E event;
    double now; // seconds after T
};

// The steps run in order on a copy of start, and only the final state and entry time are checked.
// An empty enteredAt expects the machine to have none.
struct Sequence {
    const char* name;
    ConnectionMachine start;
    std::vector<Step> steps;
    S expected;
    std::optional<double> enteredAt; // seconds after T
};

ConnectionMachine enteredAtT(const S& state) {
    return ConnectionMachine(state, T());
}

} // namespace

// Every event in every state, fed five seconds after the state was entered: too early for any
// time-out.
TEST(ConnectionMachine, EachEventAppliesOnlyInItsStates) {
    const std::nullopt_t no = std::nullopt;
    const S disconnected = S::disconnected();
    // A handshake event carries its own time. It is fed at 5 but happened at 4, so the state must
    // hold 4 while the entry time becomes 5.
    const S handshake = S::connected(at(4));
    const S removed = S::failed(FailureReason::deviceRemoved);
    // A tunnel that is already up brings its own state along, here with a handshake an hour before
    // T, and the machine must take it over unchanged.
    const S found = S::connected(at(-3600));
    // Columns follow startStates. A tunnel that was found is accepted only while disconnected or
    // failed, and only if its own state is connected, connecting or reconnecting, so it cannot
    // overwrite a connection in progress. A new failure is ignored once failed, which keeps the
    // first reason. Asking to connect is ignored only while connecting, where starting over would
    // push back the time-out.
    const Row rows[] = {
        {"connectRequested",
         E::connectRequested(),
         {S::connecting(), no, no, S::connecting(), S::connecting(), S::connecting()}},
        {"locationStarting",
         E::locationStarting(accra),
         {no, S::connecting(accra), S::connecting(accra), no, no, no},
         false},
        {"firstHandshake", E::firstHandshake(at(4)), {no, handshake, handshake, no, handshake, no}},
        {"handshakesMissed", E::handshakesMissed(), {no, no, no, S::reconnecting(), no, no}},
        {"networkChanged", E::networkChanged(), {no, no, no, S::reconnecting(), no, no}},
        {"handshakeRecovered", E::handshakeRecovered(at(4)), {no, no, no, no, handshake, no}},
        {"failed", E::failed(FailureReason::deviceRemoved), {no, removed, removed, removed, removed, no}},
        {"disconnectRequested",
         E::disconnectRequested(),
         {disconnected, disconnected, disconnected, disconnected, disconnected, disconnected}},
        {"dismissed", E::dismissed(), {no, no, no, no, no, disconnected}},
        {"tunnelFound connected", E::tunnelFound(found), {found, no, no, no, no, found}},
        {"tunnelFound connecting",
         E::tunnelFound(S::connecting(accra)),
         {S::connecting(accra), no, no, no, no, S::connecting(accra)}},
        {"tunnelFound reconnecting",
         E::tunnelFound(S::reconnecting()),
         {S::reconnecting(), no, no, no, no, S::reconnecting()}},
        {"tunnelFound disconnected", E::tunnelFound(disconnected), {no, no, no, no, no, no}},
        {"tunnelFound failed", E::tunnelFound(removed), {no, no, no, no, no, no}},
        {"stoppedElsewhere",
         E::stoppedElsewhere(),
         {no, disconnected, disconnected, disconnected, disconnected, no}},
        {"tick", E::tick(at(5)), {no, no, no, no, no, no}},
    };
    for (const Row& row : rows) {
        for (size_t i = 0; i < startStates.size(); ++i) {
            SCOPED_TRACE(std::string(row.name) + " in " + startNames[i]);
            // A fresh machine for each pair, so that no event sees the effect of an earlier one.
            ConnectionMachine machine = enteredAtT(startStates[i]);
            const S returned = machine.handle(row.event, at(5));
            EXPECT_EQ(returned, machine.state());
            if (row.after[i]) {
                EXPECT_EQ(machine.state(), *row.after[i]);
                EXPECT_EQ(machine.enteredAt(), row.movesEnteredAt ? at(5) : T());
            } else {
                // Compares the whole machine, so an ignored event may not move the entry time
                // either.
                EXPECT_EQ(machine, enteredAtT(startStates[i])) << "ignored";
            }
            EXPECT_FALSE(machine.holdsWhileReconnecting);
        }
    }
}

TEST(ConnectionMachine, EventSequencesAndTimeOuts) {
    const auto handshakeTimeout = S::failed(FailureReason::handshakeTimeout);
    // Connecting times out after 20 s, or after 180 s with a cold start, and reconnecting after 30
    // s. A time-out is judged by the tick's own time and entered at it: a tick for 20 delivered at
    // 25 fails with entry time 20. Nothing expires between ticks, so a cold start reported at 21
    // still counts if the last tick was at 19. A new attempt starts its own limit: entered at 25,
    // it survives 44.9 and fails at 45.
    const Sequence sequences[] = {
        {"connecting just before the limit",
         ConnectionMachine(),
         {{E::connectRequested(), 0}, {E::tick(at(19.9)), 19.95}},
         S::connecting(),
         0},
        {"connecting at the limit",
         ConnectionMachine(),
         {{E::connectRequested(), 0}, {E::tick(at(20)), 25}},
         handshakeTimeout,
         20},
        {"the tick's own time counts, not now",
         ConnectionMachine(),
         {{E::connectRequested(), 0}, {E::tick(at(10)), 500}},
         S::connecting(),
         0},
        {"asking again while connecting keeps the time-out",
         ConnectionMachine(),
         {{E::connectRequested(), 0}, {E::connectRequested(), 15}, {E::tick(at(20)), 20}},
         handshakeTimeout,
         20},
        {"a cold start waits 180 s from entering connecting",
         ConnectionMachine(),
         {{E::connectRequested(), 0}, {E::locationStarting(lagos), 15}, {E::tick(at(179)), 179}},
         S::connecting(lagos),
         0},
        {"a cold start times out as an unavailable location",
         ConnectionMachine(),
         {{E::connectRequested(), 0}, {E::locationStarting(lagos), 15}, {E::tick(at(180)), 180}},
         S::failed(FailureReason::locationUnavailable),
         180},
        {"a late cold start before the next tick saves the connection",
         ConnectionMachine(),
         {{E::connectRequested(), 0},
          {E::tick(at(19)), 19},
          {E::locationStarting(lagos), 21},
          {E::tick(at(24)), 24}},
         S::connecting(lagos),
         0},
        {"a later cold start replaces the first",
         ConnectionMachine(),
         {{E::connectRequested(), 0}, {E::locationStarting(lagos), 1}, {E::locationStarting(accra), 2}},
         S::connecting(accra),
         0},
        {"reconnecting times out after 30 s",
         ConnectionMachine(),
         {{E::connectRequested(), 0},
          {E::firstHandshake(at(2)), 3},
          {E::handshakesMissed(), 100},
          {E::tick(at(129.9)), 129.9},
          {E::tick(at(130)), 130}},
         handshakeTimeout,
         130},
        {"a network change reconnects, and recovery keeps the new handshake time",
         ConnectionMachine(),
         {{E::connectRequested(), 0},
          {E::firstHandshake(at(2)), 3},
          {E::networkChanged(), 50},
          {E::handshakeRecovered(at(55)), 56},
          {E::tick(at(1000)), 1000}},
         S::connected(at(55)),
         56},
        {"a first handshake while connected keeps the first time",
         ConnectionMachine(),
         {{E::connectRequested(), 0}, {E::firstHandshake(at(2)), 3}, {E::firstHandshake(at(9)), 10}},
         S::connected(at(2)),
         3},
        {"a failure keeps its first reason",
         ConnectionMachine(),
         {{E::connectRequested(), 0},
          {E::tick(at(20)), 20},
          {E::failed(FailureReason::deviceRemoved), 21},
          {E::tick(at(500)), 500}},
         handshakeTimeout,
         20},
        {"connecting again after a failure",
         ConnectionMachine(),
         {{E::connectRequested(), 0},
          {E::tick(at(20)), 20},
          {E::connectRequested(), 25},
          {E::tick(at(44.9)), 44.9},
          {E::firstHandshake(at(40)), 41}},
         S::connected(at(40)),
         41},
        {"connecting again after a failure gets a fresh time-out",
         ConnectionMachine(),
         {{E::connectRequested(), 0},
          {E::tick(at(20)), 20},
          {E::connectRequested(), 25},
          {E::tick(at(45)), 45}},
         handshakeTimeout,
         45},
        {"a dismissed failure stays disconnected",
         ConnectionMachine(),
         {{E::connectRequested(), 0}, {E::tick(at(20)), 20}, {E::dismissed(), 30}, {E::tick(at(1000)), 1000}},
         S::disconnected(),
         30},
        {"a found cold start times out like a requested one",
         ConnectionMachine(),
         {{E::tunnelFound(S::connecting(lagos)), 0},
          {E::tick(at(179.999)), 179.999},
          {E::tick(at(180)), 180}},
         S::failed(FailureReason::locationUnavailable),
         180},
        {"a tick before the state was entered changes nothing",
         enteredAtT(S::connecting()),
         {{E::tick(at(-30)), 1}},
         S::connecting(),
         0},
        {"without an entry time nothing times out",
         ConnectionMachine(S::reconnecting()),
         {{E::tick(at(1e6)), 1e6}},
         S::reconnecting(),
         std::nullopt},
        {"disconnecting while disconnected moves the entry time",
         ConnectionMachine(),
         {{E::disconnectRequested(), 7}},
         S::disconnected(),
         7},
        {"connected and failed states never time out",
         enteredAtT(S::connected(T())),
         {{E::tick(at(1e6)), 1e6}, {E::failed(FailureReason::noNetwork), 1e6 + 1}, {E::tick(at(2e6)), 2e6}},
         S::failed(FailureReason::noNetwork),
         1e6 + 1},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        ConnectionMachine machine = sequence.start;
        for (const Step& step : sequence.steps)
            machine.handle(step.event, at(step.now));
        EXPECT_EQ(machine.state(), sequence.expected);
        // Spelling out the optional is needed: a QDateTime and nullopt have no common type for the
        // conditional operator.
        EXPECT_EQ(machine.enteredAt(),
                  sequence.enteredAt ? std::optional<QDateTime>(at(*sequence.enteredAt)) : std::nullopt);
    }
}

TEST(ConnectionMachine, HoldingWhileReconnectingStopsOnlyTheReconnectTimeOut) {
    ConnectionMachine machine(S::reconnecting(), T());
    machine.holdsWhileReconnecting = true;
    // The first tick falls exactly on the 30 s limit, where the time-out would strike without the
    // flag.
    for (double seconds : {30.0, 31.0, 3600.0, 1e7})
        EXPECT_EQ(machine.handle(E::tick(at(seconds)), at(seconds)), S::reconnecting()) << seconds;
    // Holding does not restart the count. Since the entry time is still T, the first tick after
    // the flag is cleared fails at once instead of allowing another 30 s.
    EXPECT_EQ(machine.enteredAt(), T());

    machine.holdsWhileReconnecting = false;
    EXPECT_EQ(machine.handle(E::tick(at(1e7 + 1)), at(1e7 + 1)), S::failed(FailureReason::handshakeTimeout));
    EXPECT_EQ(machine.enteredAt(), at(1e7 + 1));
    EXPECT_FALSE(machine.holdsWhileReconnecting);

    // Connecting keeps its time-out under the kill switch.
    ConnectionMachine connecting(S::connecting(), T());
    connecting.holdsWhileReconnecting = true;
    EXPECT_EQ(connecting.handle(E::tick(at(20)), at(20)), S::failed(FailureReason::handshakeTimeout));
    EXPECT_TRUE(connecting.holdsWhileReconnecting) << "handle never changes it";
}

// The owner feeds ticks from a clock's timer, so a time-out lands on the first tick at or after
// its limit.
TEST(ConnectionMachine, TimeOutsFollowTheOwnersPollingClock) {
    // Pairs of polling interval and expected failure, in seconds. With a poll every 7 s, the ticks
    // come at 7, 14 and 21, so the 20 s limit is noticed at 21. Intervals of 1 and 20 both have a
    // tick at exactly 20.
    for (const auto& [pollSeconds, failsAt] : {std::pair{1, 20}, std::pair{7, 21}, std::pair{20, 20}}) {
        SCOPED_TRACE(pollSeconds);
        ManualClock clock(T());
        ConnectionMachine machine;
        QList<S> changes;
        // Declared after the objects its handler refers to, so it is destroyed before them and
        // cannot call into dead ones.
        const std::unique_ptr<ClockTimer> poll = clock.makeTimer();
        QObject::connect(poll.get(), &ClockTimer::timeout, [&] {
            const S before = machine.state();
            // The returned state is compared with the one before the tick, which is how an owner
            // can report changes without being told of ignored ticks.
            if (machine.handle(E::tick(clock.now()), clock.now()) != before)
                changes.append(machine.state());
        });
        // Connecting is entered before the timer starts and at the same clock time, so the polls
        // count from the entry.
        machine.handle(E::connectRequested(), clock.now());
        poll->start(std::chrono::seconds(pollSeconds));

        // Stops a millisecond short of the expected tick to show that the failure does not come
        // early; the next step lands on it.
        clock.advance(std::chrono::seconds(failsAt) - std::chrono::milliseconds(1));
        EXPECT_EQ(machine.state(), S::connecting());
        clock.advance(std::chrono::milliseconds(1));
        EXPECT_EQ(machine.state(), S::failed(FailureReason::handshakeTimeout));
        EXPECT_EQ(machine.enteredAt(), at(failsAt));
        // The timer keeps running for another hour. Those ticks reach a failed machine and must
        // not add a second entry to the list.
        clock.advance(std::chrono::hours(1));
        EXPECT_EQ(changes, QList<S>{S::failed(FailureReason::handshakeTimeout)})
            << "one change, reported once";
    }
}

TEST(ConnectionMachine, EqualityAndHashingCoverAllThreeFields) {
    const ConnectionMachine base(S::connected(T()), T());
    ConnectionMachine holding = base;
    holding.holdsWhileReconnecting = true;
    // Each variant departs from base in one of the flag, the entry time or the state. The
    // differences of 0.001 s show that times are compared to the millisecond.
    const ConnectionMachine variants[] = {
        holding,
        ConnectionMachine(S::connected(T()), std::nullopt),
        ConnectionMachine(S::connected(T()), at(0.001)),
        ConnectionMachine(S::connected(at(0.001)), T()),
        ConnectionMachine(S::reconnecting(), T()),
    };
    QSet<ConnectionMachine> set{base};
    for (const ConnectionMachine& other : variants) {
        EXPECT_NE(other, base);
        set.insert(other);
    }
    // The set holds base and the five variants, six in all, which also proves that the variants
    // differ from one another.
    EXPECT_EQ(set.size(), qsizetype(std::size(variants)) + 1);
    // QDateTime compares the instant, not the offset it is expressed in, so T written at one hour
    // ahead of UTC is still equal.
    EXPECT_EQ(ConnectionMachine(S::connected(T().toOffsetFromUtc(3600)), T()), base) << "the same instant";
    EXPECT_EQ(qHash(ConnectionMachine(S::connected(T()), T())), qHash(base));
}
