/*
 * Runs the location model with a real prober against local peers that echo at once, echo late or
 * stay silent. The tests wrap the peers as ranked locations, let the model choose, then compare
 * the choice with the stored latencies, the telemetry line and the traffic the peers saw.
 */
#include "SmartLocationFixture.h"

#include "Probing/LocationProber.h"

#include "ProbeEchoPeer.h"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;
using Mode = ProbeEchoPeer::Mode;

namespace {

Location at(const char* code, qint64 rank, const ProbeEchoPeer& peer) {
    return place(code, rank, LocationProbe{peer.host(), peer.port()});
}

} // namespace

// The model over the real prober, against probe peers on this machine.
class SmartLocationProbing : public SmartLocationFixture {
protected:
    SmartLocationProbing() { model->setProber(std::make_shared<LocationProber>()); }
};

TEST_F(SmartLocationProbing, ChoosesTheQuickestPeerAndKeepsItsResultsForTheNetwork) {
    ProbeEchoPeer slow(Mode::echo, 250ms);
    ProbeEchoPeer quick(Mode::echo);
    ProbeEchoPeer silent(Mode::silent);
    // The ranks put the slow peer first, so a choice by rank alone would give "slow"; it takes a
    // measured time to make "quick" win.
    const QList<Location> locations{at("slow", 1, slow), at("quick", 2, quick), at("silent", 3, silent)};

    const auto chosen = choose(locations);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, "quick");
    ASSERT_TRUE(model->lastChoice());
    EXPECT_TRUE(model->lastChoice()->rttMs);
    EXPECT_TRUE(model->latency("slow"));
    // The peer holds its echo for 250 ms, so a smaller figure could not cover the whole round
    // trip.
    EXPECT_GE(model->latency("slow")->milliseconds, 250);
    EXPECT_TRUE(model->latency("quick"));
    EXPECT_EQ(model->latency("silent"), std::nullopt);
    EXPECT_TRUE(telemetry().last().endsWith("probed=3 cache_used=false")) << telemetry().last().toStdString();

    const auto sent = [&] {
        return slow.received().size() + quick.received().size() + silent.received().size();
    };
    // Summed over all three peers, so that a repeated probe to a losing location would show up
    // too.
    const qsizetype before = sent();
    EXPECT_GT(before, 0);
    EXPECT_EQ(choose(locations), chosen);
    EXPECT_EQ(sent(), before) << "a second connect on the same Wi-Fi sends no probes";
    EXPECT_TRUE(telemetry().last().endsWith("probed=0 cache_used=true")) << telemetry().last().toStdString();
}

TEST_F(SmartLocationProbing, WhenNothingAnswersTheFirstCandidateIsChosenWithoutRoundTrip) {
    ProbeEchoPeer first(Mode::silent);
    ProbeEchoPeer second(Mode::silent);
    // Listed against the rank order: "first" has rank 1 but stands second, so the fallback has to
    // go by rank and not by position.
    const auto chosen = choose({at("second", 2, second), at("first", 1, first)});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, "first");
    EXPECT_EQ(model->lastChoice()->rttMs, std::nullopt);
    EXPECT_TRUE(model->latencies().isEmpty());
    EXPECT_EQ(telemetry().last(), "smart_location_chosen code=first rtt_ms=none probed=2 cache_used=false");
    EXPECT_EQ(model->subtitle(), "Fastest from here: Country first");
}

TEST_F(SmartLocationProbing, AClearlyQuickerPeerIsOfferedAfterANetworkChange) {
    ProbeEchoPeer connected(Mode::echo, 300ms);
    ProbeEchoPeer quick(Mode::echo);
    const Location current = at("connected", 1, connected);
    // The current location was set up while the old network was in place; the lookup then runs on
    // the wired one.
    network = wired();
    lookForFasterLocation(current, {at("quick", 2, quick)});
    ASSERT_TRUE(model->fasterLocation());
    EXPECT_EQ(model->fasterLocation()->code, "quick");
    EXPECT_FALSE(connected.received().isEmpty()) << "the connected location was measured too";
}
