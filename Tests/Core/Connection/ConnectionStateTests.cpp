/*
 * Exercises how a connection state is classified, written as JSON for the tunnel, read back, and
 * compared. Most tests walk a table of inputs and expected results, and the reading and writing
 * tests share one cold start value whose numbers also appear in the JSON literals. Valid JSON goes
 * through decoding and, in places, back through encoding, while malformed JSON goes through a
 * helper that turns the thrown decoding error into a value to inspect. The last test puts states
 * and connection events into hash sets, which ties their equality to their hashing.
 */
#include "Connection/ConnectionEvent.h"
#include "Connection/ConnectionState.h"

#include "Coding/TunnelCoding.h"
#include "ConnectionTesting.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace corvane;
using corvane::test::at;
using corvane::test::T;
using S = ConnectionState;
using Kind = ConnectionState::Kind;
using coding::DecodingError;

namespace {

// The name and the 90 seconds are repeated in the JSON literals below, and the set test builds a
// neighbour with 91, so a change here has to be made there too.
const S::ColdStart lagos{QStringLiteral("Lagos"), 90};

// Hands back the error thrown while decoding, so callers can compare its kind, path and
// description. If decoding succeeds, the test is marked as failed but goes on, because ADD_FAILURE
// does not return from the function.
DecodingError readFailure(const QByteArray& json) {
    try {
        const S state = decodeFromTunnel<S>(json);
        ADD_FAILURE() << "read " << json.toStdString() << " as " << ::testing::PrintToString(state);
    } catch (const DecodingError& e) {
        return e;
    }
    // Reached only after the failure above has been recorded. It merely gives the caller something
    // to compare, so further mismatches reported for the same JSON follow from that first failure.
    return DecodingError(DecodingError::Kind::dataCorrupted, {}, {});
}

} // namespace

// Connecting counts as one kind with or without a cold start, and it is active before any tunnel
// is up. Only disconnected and failed states are inactive.
TEST(ConnectionState, KindAndActivity) {
    const std::tuple<S, Kind, bool> cases[] = {
        {S::disconnected(), Kind::off, false},          {S::connecting(), Kind::connecting, true},
        {S::connecting(lagos), Kind::connecting, true}, {S::connected(T()), Kind::protected_, true},
        {S::reconnecting(), Kind::reconnecting, true},
    };
    for (const auto& [state, kind, active] : cases) {
        EXPECT_EQ(state.kind(), kind) << ::testing::PrintToString(state);
        EXPECT_EQ(state.isActive(), active) << ::testing::PrintToString(state);
    }
    // Runs over the enumeration's own list, so a reason added to that list is checked here without
    // editing the test.
    for (FailureReason reason : allCases<FailureReason>()) {
        EXPECT_EQ(S::failed(reason).kind(), Kind::actionNeeded) << rawValue(reason).toStdString();
        EXPECT_FALSE(S::failed(reason).isActive());
    }
    EXPECT_EQ(S(), S::disconnected());
}

TEST(ConnectionState, KindRawValuesAreExact) {
    // The order of the list is compared as well as its contents, and the joined string further
    // down relies on that same order.
    EXPECT_EQ(allCases<Kind>(), (QList<Kind>{Kind::off, Kind::connecting, Kind::protected_,
                                             Kind::reconnecting, Kind::actionNeeded}));
    QStringList raw;
    for (Kind kind : allCases<Kind>())
        raw << rawValue(kind);
    // The trailing underscore of protected_ exists only because the plain word is a C++ keyword;
    // the raw value must be written without it.
    EXPECT_EQ(raw.join(u','), QStringLiteral("off,connecting,protected,reconnecting,actionNeeded"));
    EXPECT_EQ(fromRawValue<Kind>(u"actionNeeded"), Kind::actionNeeded);
    // Matching is exact: a different letter case, an underscore, a leading space or an empty
    // string gives no kind at all, not a fallback such as off.
    for (const char16_t* other : {u"Off", u"actionneeded", u"action_needed", u" off", u""})
        EXPECT_EQ(fromRawValue<Kind>(other), std::nullopt);
}

// The bytes are compared, so spacing and member order matter: estimatedSeconds comes before
// locationName. A case without a value still holds an empty object, not null, and the unnamed
// value of a failure sits under "_0".
TEST(ConnectionState, WritesOneCaseMemberHoldingAnObject) {
    const std::pair<S, const char*> cases[] = {
        {S::disconnected(), R"({"disconnected":{}})"},
        {S::connecting(), R"({"connecting":{}})"},
        {S::connecting(lagos),
         R"({"connecting":{"starting":{"estimatedSeconds":90,"locationName":"Lagos"}}})"},
        {S::connected(T()), R"({"connected":{"since":"2026-03-05T12:00:00Z"}})"},
        {S::reconnecting(), R"({"reconnecting":{}})"},
        {S::failed(FailureReason::handshakeTimeout), R"({"failed":{"_0":"handshake_timeout"}})"},
        {S::failed(FailureReason::locationUnavailable), R"({"failed":{"_0":"location_unavailable"}})"},
    };
    for (const auto& [state, json] : cases) {
        EXPECT_EQ(encodeForTunnel(state), QByteArray(json));
        // The same literal is read back, so each row proves both directions and a one-sided format
        // change cannot pass.
        EXPECT_EQ(decodeFromTunnel<S>(json), state) << json;
    }
}

// Members that are not known are skipped at each level shown. Names are case sensitive, so
// "Failed" next to "reconnecting" is just another unknown member and does not count as a second
// case. A null cold start reads like a missing one, and a case that carries no value does not look
// inside its object, so a malformed "starting" under "disconnected" does no harm.
TEST(ConnectionState, ReadsLeniently) {
    const std::pair<const char*, S> cases[] = {
        {R"({"connected":{"since":"2026-03-05T12:00:00Z"},"extra":{"x":1}})", S::connected(T())},
        {R"({"connecting":{"starting":null}})", S::connecting()},
        {R"({"connecting":{"other":1}})", S::connecting()},
        {R"({"connecting":{"starting":{"locationName":"Lagos","estimatedSeconds":90,"more":true}}})",
         S::connecting(lagos)},
        {R"({"disconnected":{"starting":{"bad":1}}})", S::disconnected()},
        {R"({"reconnecting":{"_0":"x"},"Failed":{}})", S::reconnecting()},
    };
    for (const auto& [json, state] : cases) {
        const S read = decodeFromTunnel<S>(json);
        EXPECT_EQ(read, state) << json;
        EXPECT_EQ(decodeFromTunnel<S>(encodeForTunnel(read)), state)
            << "what was dropped is not written back";
    }
    // Checks the written bytes too, since the unknown member "x" would be invisible when comparing
    // states alone.
    EXPECT_EQ(encodeForTunnel(decodeFromTunnel<S>(R"({"connected":{"since":"2026-03-05T12:00:00Z"},"x":1})")),
              QByteArray(R"({"connected":{"since":"2026-03-05T12:00:00Z"}})"));
}

// One bad part rejects the whole state; nothing falls back to a default such as disconnected.
TEST(ConnectionState, UnreadableStatesFailWhole) {
    using K = DecodingError::Kind;
    const QString oneCase = QStringLiteral("Invalid number of keys found, expected one.");
    // Each row gives the JSON, the error kind and the dotted path, where an empty path means the
    // top level. A missing member is reported at the object that lacks it, so a cold start without
    // its seconds fails at "connecting.starting". A member with a wrong value is reported at the
    // member itself, so the string "90" fails at "connecting.starting.estimatedSeconds".
    const std::tuple<const char*, K, const char*> cases[] = {
        {R"({"connected":{"since":"2026-03-05T12:00:00Z"},"failed":{"_0":"no_network"}})", K::typeMismatch,
         ""},
        {R"({"other":{}})", K::typeMismatch, ""},
        {"{}", K::typeMismatch, ""},
        {"[]", K::typeMismatch, ""},
        {R"({"disconnected":null})", K::typeMismatch, "disconnected"},
        {R"({"disconnected":"x"})", K::typeMismatch, "disconnected"},
        {R"({"connecting":{"starting":{"locationName":"Lagos"}}})", K::keyNotFound, "connecting.starting"},
        {R"({"connecting":{"starting":{"locationName":"Lagos","estimatedSeconds":"90"}}})", K::typeMismatch,
         "connecting.starting.estimatedSeconds"},
        {R"({"connected":{}})", K::keyNotFound, "connected"},
        {R"({"connected":{"since":"2026-03-05T12:00:00.500Z"}})", K::dataCorrupted, "connected.since"},
        {R"({"failed":{}})", K::keyNotFound, "failed"},
        {R"({"failed":{"_0":"Handshake_timeout"}})", K::dataCorrupted, "failed._0"},
    };
    for (const auto& [json, kind, path] : cases) {
        const DecodingError e = readFailure(json);
        EXPECT_EQ(e.kind(), kind) << json;
        EXPECT_EQ(e.codingPath(), QString::fromLatin1(path)) << json;
    }
    // Two known cases, only an unknown one, and none at all share one message, because what is
    // counted is the known case names.
    for (const char* json : {R"({"connected":{"since":"2026-03-05T12:00:00Z"},"failed":{"_0":"no_network"}})",
                             R"({"other":{}})", "{}"})
        EXPECT_EQ(readFailure(json).description(), oneCase) << json;
}

// Equality sees fractions of a second that the tunnel format drops: 12:00:00.250 is written as
// 12:00:00Z. A state that has crossed the tunnel may therefore differ from the one that was sent.
TEST(ConnectionState, DatesCompareExactly) {
    EXPECT_NE(S::connected(T()), S::connected(at(0.25)));
    const S fractional = S::connected(at(0.25));
    const S readBack = decodeFromTunnel<S>(encodeForTunnel(fractional));
    EXPECT_EQ(readBack, S::connected(T())) << "the tunnel coder keeps whole seconds";
    EXPECT_NE(readBack, fractional);
}

TEST(ConnectionState, StatesAndEventsAreSetKeys) {
    // Neighbours differ in one detail only, such as 90 against 91 seconds or a date one
    // millisecond later, so an equality that overlooks a field would shrink the set.
    const QList<S> states = {S::disconnected(),
                             S::connecting(),
                             S::connecting(lagos),
                             S::connecting(S::ColdStart{QStringLiteral("Lagos"), 91}),
                             S::connected(T()),
                             S::connected(at(0.001)),
                             S::reconnecting(),
                             S::failed(FailureReason::handshakeTimeout),
                             S::failed(FailureReason::deviceRemoved)};
    QSet<S> stateSet(states.begin(), states.end());
    EXPECT_EQ(stateSet.size(), states.size());
    // A separately built equal value must be found, which works only if equal states also hash
    // alike.
    EXPECT_TRUE(stateSet.contains(S::connecting(S::ColdStart{QStringLiteral("Lagos"), 90})));

    using E = ConnectionEvent;
    // Several events carry the same date T, and two wrap a state, so both the case and the value
    // inside have to take part in equality.
    const QList<E> events = {E::connectRequested(),
                             E::locationStarting(lagos),
                             E::firstHandshake(T()),
                             E::handshakesMissed(),
                             E::networkChanged(),
                             E::handshakeRecovered(T()),
                             E::failed(FailureReason::handshakeTimeout),
                             E::failed(FailureReason::noNetwork),
                             E::disconnectRequested(),
                             E::dismissed(),
                             E::tunnelFound(S::reconnecting()),
                             E::tunnelFound(S::disconnected()),
                             E::stoppedElsewhere(),
                             E::tick(T()),
                             E::tick(at(1))};
    QSet<E> eventSet(events.begin(), events.end());
    EXPECT_EQ(eventSet.size(), events.size());
    EXPECT_NE(E::firstHandshake(T()), E::handshakeRecovered(T())) << "the case counts, not only the value";
    EXPECT_NE(E::firstHandshake(T()), E::tick(T()));
    EXPECT_TRUE(eventSet.contains(E::tunnelFound(S::reconnecting())));
}
