/*
 * Tests how the best location is chosen, from the plan through scoring to the final pick. A plan
 * holds either candidates to probe or a single fallback that needs no probing; replies and load
 * then give each candidate a score, where lower is better. Choosing and suggesting both build on
 * that plan and its scores. The tables change one aspect at a time on an otherwise suitable
 * location, so a failing row points to the rule that broke.
 */
#include "Probing/SmartLocation.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace corvane;
using Capacity = Location::Capacity;
using Load = Location::Load;
using Status = Location::Status;
using SmartLocation::Plan;

namespace {

// A probe-able, paid-ready, online location; tests change what they are about.
Location place(const char* code, qint64 rank = 1) {
    // The defaults make a location a candidate in a paid plan. It isn't in the free tier, so tests
    // of free plans have to set that themselves.
    Location l;
    l.code = QString::fromLatin1(code);
    l.status = Status::online;
    l.load = Load::low;
    l.capacity = Capacity::ready;
    l.probe = LocationProbe{QStringLiteral("probe-") + l.code + QStringLiteral(".example"), 51820};
    // Locations made without a rank are equally near, which leaves their load and input order to
    // decide.
    l.distanceRank = rank;
    return l;
}

QStringList codes(const QList<Location>& locations) {
    QStringList out;
    for (const Location& l : locations)
        out.append(l.code);
    return out;
}

// "probe:a,b" or "fallback:a" or "fallback:-"
std::string describe(const Plan& plan) {
    // Turning a plan into text lets the tables state it in one word and makes a failure readable.
    if (const auto* probe = std::get_if<Plan::Probe>(&plan.value))
        return "probe:" + codes(probe->candidates).join(QLatin1Char(',')).toStdString();
    // std::get throws if the plan doesn't hold a fallback, so an unexpected alternative fails the
    // test instead of passing unseen.
    const auto& fallback = std::get<Plan::Fallback>(plan.value);
    return "fallback:" + (fallback.location ? fallback.location->code.toStdString() : std::string("-"));
}

// Takes the location by value, so the one passed in stays as it was. When calls are nested, the
// inner change is applied first and the outer one wins where both set the same field.
template <typename F> Location with(Location l, F change) {
    change(l);
    return l;
}

ProbeResult replies(QList<double> ms, std::optional<int> load = std::nullopt) {
    return ProbeResult{std::move(ms), load};
}

} // namespace

TEST(SmartLocationPlan, EligibilityCandidatesAndFallback) {
    // The helpers that take an argument return a lambda that captures it by value, because the
    // lambda is run after the helper has returned.
    const auto maintenance = [](Location& l) { l.status = Status::maintenance; };
    const auto noProbe = [](Location& l) { l.probe.reset(); };
    const auto capacity = [](Capacity c) { return [c](Location& l) { l.capacity = c; }; };
    const auto free = [](std::optional<Capacity> c) {
        return [c](Location& l) {
            l.freeTier = true;
            l.freeCapacity = c;
        };
    };
    // Capacity is set to unavailable so that the flag alone can make the location a candidate.
    const auto limited = [](Location& l) {
        l.capacity = Capacity::unavailable;
        l.limitedCapacity = true;
    };

    // In "nearest startable" no location has a probe endpoint. "down" has rank 0 but is under
    // maintenance, and "ready" has rank 1 but isn't starting or on demand, so "near" at rank 2
    // beats "far" at rank 5.
    const struct {
        const char* name;
        QList<Location> locations;
        // With this set, a location must be in the free tier and its free pool must be ready for
        // it to be probed; a ready paid capacity or the limited flag doesn't help. The fallback
        // still looks at the paid capacity: a free pool that is starting, with paid capacity on
        // demand, gives "fallback:a".
        bool freeOnly;
        std::string plan;
    } cases[] = {
        {"empty list", {}, false, "fallback:-"},
        {"all under maintenance",
         {with(place("a"), maintenance), with(place("b"), maintenance)},
         false,
         "fallback:-"},
        {"degraded still eligible",
         {with(place("a"), [](Location& l) { l.status = Status::degraded; })},
         false,
         "probe:a"},
        {"limited capacity is a paid candidate", {with(place("a"), limited)}, false, "probe:a"},
        {"unavailable is no candidate and no fallback",
         {with(place("a"), capacity(Capacity::unavailable))},
         false,
         "fallback:-"},
        {"free: ready free pool", {with(place("a"), free(Capacity::ready))}, true, "probe:a"},
        {"free: absent free pool despite paid ready",
         {with(place("a"), free(std::nullopt))},
         true,
         "fallback:-"},
        {"free: starting free pool is not probed, falls back by paid capacity",
         {with(with(place("a"), free(Capacity::starting)), capacity(Capacity::onDemand))},
         true,
         "fallback:a"},
        {"free: not free tier is not even eligible",
         {with(place("a"), capacity(Capacity::starting))},
         true,
         "fallback:-"},
        {"free: limited capacity does not count",
         {with(with(place("a"), free(Capacity::unavailable)), limited)},
         true,
         "fallback:-"},
        {"no probe endpoint: nearest startable",
         {with(with(place("far", 5), noProbe), capacity(Capacity::starting)),
          with(with(place("near", 2), noProbe), capacity(Capacity::onDemand)),
          with(with(place("ready", 1), noProbe), capacity(Capacity::ready)),
          with(with(place("down", 0), maintenance), capacity(Capacity::starting))},
         false,
         "fallback:near"},
        {"fallback keeps input order among equal ranks",
         {with(place("x", 3), capacity(Capacity::onDemand)),
          with(place("y", 3), capacity(Capacity::starting))},
         false,
         "fallback:x"},
        {"candidates win over startable",
         {with(place("starting", 0), capacity(Capacity::starting)), place("ready", 9)},
         false,
         "probe:ready"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(SmartLocation::plan(c.locations, c.freeOnly)), c.plan) << c.name;
}

TEST(SmartLocationPlan, SixNearestThenLeastLoadedInStableOrder) {
    QList<Location> eight;
    // The ranks are shuffled so that input order can't give the right answer. All loads are low,
    // so rank alone decides, and r7 and r8 fall outside the six nearest.
    for (int rank : {8, 3, 1, 7, 2, 6, 4, 5})
        eight.append(place(QByteArray::number(rank).prepend("r").constData(), rank));
    EXPECT_EQ(describe(SmartLocation::plan(eight, false)), "probe:r1,r2,r3,r4,r5,r6");

    const auto load = [](Load l) { return [l](Location& x) { x.load = l; }; };
    // "near" comes first by rank despite its high load. The other four share rank 1, so load
    // orders them low, medium, high, and low1 stays ahead of low2 because it came first in the
    // input.
    const QList<Location> sameRank = {
        with(place("high", 1), load(Load::high)), with(place("med", 1), load(Load::medium)),
        with(place("low1", 1), load(Load::low)), with(place("low2", 1), load(Load::low)),
        with(place("near", 0), load(Load::high))};
    EXPECT_EQ(describe(SmartLocation::plan(sameRank, false)), "probe:near,low1,low2,med,high");

    const Plan plan = SmartLocation::plan(sameRank, false);
    EXPECT_EQ(plan, SmartLocation::plan(sameRank, false));
    EXPECT_NE(plan, SmartLocation::plan(eight, false));
    // Two equal plans collapse into one, and the empty fallback is the second entry.
    EXPECT_EQ(QSet<Plan>({plan, SmartLocation::plan(sameRank, false), Plan{Plan::Fallback{}}}).size(), 2);
    EXPECT_NE(Plan{Plan::Fallback{}}, Plan{Plan::Fallback{place("a")}});
}

TEST(SmartLocationScore, MedianLoadFactorAndPenalty) {
    // An odd count gives the middle value after sorting, so 30, 10, 20 gives 20. An even count
    // gives the mean of the middle two: (20 + 30) / 2 = 25. No values give no median, not 0, which
    // would look like a perfect latency.
    const struct {
        QList<double> values;
        std::optional<double> median;
    } medians[] = {{{30, 10, 20}, 20}, {{10, 20, 30, 40}, 25}, {{7}, 7}, {{}, std::nullopt}, {{40, 10}, 25}};
    for (const auto& m : medians)
        EXPECT_EQ(SmartLocation::median(m.values), m.median) << m.values.size();

    // The factor rises in steps at 50 and 80, and each pair of neighbouring rows pins one edge: 49
    // and 50, then 79 and 80.
    const std::pair<int, double> factors[] = {{0, 1.0},   {49, 1.0}, {50, 1.15},
                                              {79, 1.15}, {80, 1.4}, {100, 1.4}};
    for (const auto& [load, factor] : factors)
        EXPECT_EQ(SmartLocation::loadFactor(load), factor) << load;

    const Location online = place("a");
    const Location degraded = with(place("b"), [](Location& l) { l.status = Status::degraded; });
    // The location's own load band is high, but the score uses only the load reported in the probe
    // result. With that absent the factor is 1.0 and the score stays 20.
    const Location busyBand = with(place("c"), [](Location& l) { l.load = Load::high; });
    // The replies have a median of 20, which the load factor multiplies: 20 × 1.15 = 23 at load 79
    // and 20 × 1.4 = 28 at load 80. A degraded location scores 70 where an online one scores 20.
    const struct {
        const char* name;
        Location location;
        ProbeResult result;
        std::optional<double> score;
    } scores[] = {
        {"load 40", online, replies({30, 10, 20}, 40), 20.0},
        {"load 79", online, replies({30, 10, 20}, 79), 23.0},
        {"load 80", online, replies({30, 10, 20}, 80), 28.0},
        {"load absent", online, replies({30, 10, 20}), 20.0},
        {"degraded", degraded, replies({30, 10, 20}, 40), 70.0},
        {"the band is not the load", busyBand, replies({30, 10, 20}), 20.0},
        {"no replies", online, replies({}, 40), std::nullopt},
    };
    for (const auto& s : scores) {
        const auto got = SmartLocation::score(s.location, s.result);
        ASSERT_EQ(got.has_value(), s.score.has_value()) << s.name;
        if (got) {
            // Allows for rounding in the last bits, as 1.15 and 1.4 have no exact binary form.
            EXPECT_DOUBLE_EQ(*got, *s.score) << s.name;
        }
    }
}

TEST(SmartLocationChoice, BestPickPrefersMeasuredThenSilentThenUnprobed) {
    const QList<Location> candidates = {place("a"), place("b"), place("c")};
    // In "load weighs in", "a" replies faster but scores 20 × 1.4 = 28 at load 90, while "b"
    // scores 25 × 1.0 = 25 and wins. A location that was probed without a reply ranks below any
    // reply, even one of 900 ms, but above one with no result.
    const struct {
        const char* name;
        ProbeResults results;
        const char* pick;
    } cases[] = {
        {"nothing measured: the first", {}, "a"},
        {"lowest score", {{"a", replies({50})}, {"b", replies({20})}, {"c", replies({30})}}, "b"},
        {"equal scores: the earlier", {{"b", replies({20})}, {"c", replies({20})}}, "b"},
        {"load weighs in", {{"a", replies({20}, 90)}, {"b", replies({25}, 10)}}, "b"},
        {"silent loses to any reply", {{"a", replies({})}, {"c", replies({900})}}, "c"},
        {"silent beats unprobed", {{"c", replies({})}}, "c"},
        {"results for others only: the first", {{"zz", replies({1})}}, "a"},
    };
    // The pick is dereferenced without a check, which holds because the candidate list isn't
    // empty: even with no usable results, the first candidate is returned.
    for (const auto& c : cases)
        EXPECT_EQ(SmartLocation::bestPick(candidates, c.results)->code, QString::fromLatin1(c.pick))
            << c.name;
    // Results alone don't make a pick when there are no candidates.
    EXPECT_FALSE(SmartLocation::bestPick({}, {{"a", replies({1})}}));

    // choose: the plan's fallback, or the best of its candidates.
    EXPECT_FALSE(SmartLocation::choose({}, false, {}));
    // Starting capacity and no probe endpoint lead to a fallback plan, so a choice is made without
    // any results.
    const Location startable = with(place("s"), [](Location& l) {
        l.capacity = Capacity::starting;
        l.probe.reset();
    });
    EXPECT_EQ(SmartLocation::choose({startable}, false, {})->code, QStringLiteral("s"));
    // Rank decides who is probed and in what order, but the measurements decide the winner: 10 ms
    // at rank 9 beats 80 ms at rank 1.
    EXPECT_EQ(SmartLocation::choose({place("far", 9), place("near", 1)}, false,
                                    {{"far", replies({10})}, {"near", replies({80})}})
                  ->code,
              QStringLiteral("far"));
}

TEST(SmartLocationChoice, SuggestsOnlyAMuchFasterOtherLocation) {
    const Location current = place("cur", 1);
    const QList<Location> locations = {current, place("best", 2)};
    // Maintenance keeps this location out of any plan, yet it can still be the current one. Its
    // own result is scored all the same, so 40 against 100 leads to a suggestion.
    const Location outsidePlan = with(place("gone"), [](Location& l) { l.status = Status::maintenance; });
    // The best score must be strictly below half the current one: 49.9 against 100 passes and 50
    // doesn't. Without a score for the current location there is nothing to compare, so even a
    // reply of 1 ms suggests nothing. A fallback plan has no candidates, so the result for "s" is
    // not used.
    const struct {
        const char* name;
        Location current;
        QList<Location> locations;
        ProbeResults results;
        const char* suggestion; // nullptr: none
    } cases[] = {
        {"just under half", current, locations, {{"cur", replies({100})}, {"best", replies({49.9})}}, "best"},
        {"exactly half", current, locations, {{"cur", replies({100})}, {"best", replies({50})}}, nullptr},
        {"best is current", current, locations, {{"cur", replies({10})}, {"best", replies({100})}}, nullptr},
        {"current not probed", current, locations, {{"best", replies({1})}}, nullptr},
        {"current silent", current, locations, {{"cur", replies({})}, {"best", replies({1})}}, nullptr},
        {"nothing measured", current, locations, {}, nullptr},
        {"best silent too",
         current,
         {place("best", 2)},
         {{"cur", replies({100})}, {"best", replies({})}},
         nullptr},
        {"current outside the plan",
         outsidePlan,
         locations,
         {{"gone", replies({100})}, {"best", replies({40})}},
         "best"},
        {"fallback plan",
         current,
         {with(place("s"), [](Location& l) { l.capacity = Capacity::starting; })},
         {{"cur", replies({100})}, {"s", replies({1})}},
         nullptr},
    };
    for (const auto& c : cases) {
        const auto got = SmartLocation::suggestion(c.current, c.locations, false, c.results);
        if (c.suggestion) {
            // A missing suggestion is compared as an empty code, so the row fails with its name
            // instead of dereferencing an empty optional.
            EXPECT_EQ(got ? got->code : QString(), QString::fromLatin1(c.suggestion)) << c.name;
        } else {
            EXPECT_FALSE(got) << c.name;
        }
    }
}
