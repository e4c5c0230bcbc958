/*
 * Checks how a location is chosen at connect time, and what each choice records. The tests script
 * the prober, set network, Wi-Fi name and clock through the fixture, call choose() or probe(), and
 * compare the result with the model's state and its telemetry line. A choice takes a listed next
 * choice first, then cached results for the network, and otherwise measures. Cache entries last
 * less than ten minutes, while the latency kept for each location stays until it is replaced or
 * the model is reset.
 */
#include "SmartLocationFixture.h"

#include <QSignalSpy>

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace {

struct ChoiceCase {
    const char* name;
    QList<Location> locations;
    ProbeResults answers;
    std::optional<Location> nextChoice;
    const char* chosen; // nullptr: none
    // Either none or whole milliseconds. The text is compared with the telemetry line and also
    // parsed for the last choice.
    const char* rttMs;  // as logged
    // Counts locations, while `probings` counts calls to the prober: two silent locations give 2
    // and 1.
    int probed;
    bool cacheUsed;
    qsizetype probings;
};

// Works on its own copy, so the shared locations of the table stay as they are. The status changes
// only when one is given.
Location with(Location l, Location::Capacity capacity,
              std::optional<Location::Status> status = std::nullopt) {
    l.capacity = capacity;
    if (status)
        l.status = *status;
    return l;
}

} // namespace

using SmartLocationChoice = SmartLocationFixture;

TEST_F(SmartLocationChoice, ChoiceTable) {
    // The second argument is the distance rank, which decides when no latency can: with b listed
    // before a and no replies, a is still chosen.
    const Location a = place("a", 1), b = place("b", 2), c = place("c", 3);
    // The logged time is the median round trip, not the score: the busy case logs 35, although 30
    // was the shorter trip. Medians are rounded to the nearest millisecond, so 23 and 24 give 23.5
    // and log 24, while 22, 22.4 and 30 give 22.4 and log 22. A listed next choice counts as cache
    // use even when nothing was ever measured.
    const ChoiceCase cases[] = {
        {"the lowest score wins",
         {a, b, c},
         {{"a", replies({40})}, {"b", replies({20})}},
         {},
         "b",
         "20",
         3,
         false,
         1},
        {"a busy location scores worse",
         {a, b},
         {{"a", replies({30}, 90)}, {"b", replies({35}, 10)}},
         {},
         "b",
         "35",
         2,
         false,
         1},
        {"a median of 23.5 ms is 24 ms", {a}, {{"a", replies({23, 24})}}, {}, "a", "24", 1, false, 1},
        {"a median of 22.4 ms is 22 ms", {a}, {{"a", replies({30, 22.4, 22})}}, {}, "a", "22", 1, false, 1},
        {"nothing answers: the first candidate, no round trip", {b, a}, {}, {}, "a", "none", 2, false, 1},
        {"no candidate: the nearest that can start",
         {with(a, Location::Capacity::onDemand), with(b, Location::Capacity::starting)},
         {},
         {},
         "a",
         "none",
         0,
         false,
         0},
        {"nothing usable: none",
         {with(a, Location::Capacity::ready, Location::Status::maintenance)},
         {},
         {},
         nullptr,
         nullptr,
         0,
         false,
         0},
        {"a listed next choice is taken unmeasured",
         {a, b},
         {{"b", replies({5})}},
         b,
         "b",
         "none",
         0,
         true,
         0},
        {"an unlisted next choice is dropped",
         {a, b},
         {{"a", replies({5})}, {"b", replies({9})}},
         place("z"),
         "a",
         "5",
         2,
         false,
         1},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeResults answers = c.answers;
        // A new prober starts each case with no recorded calls, and the model has to be handed it
        // before choosing.
        prober = std::make_shared<ScriptedProber>();
        prober->answers = answers;
        // Clears the cache too; every case runs on the same network at the same time, so results
        // would otherwise carry over. The next choice is set afterwards because the reset forgets
        // it.
        model->reset();
        model->setProber(prober);
        model->setNextChoice(c.nextChoice);
        // The log grows over the whole table, so each case compares against the count before its
        // own choice.
        const qsizetype logged = telemetry().size();

        const auto chosen = choose(c.locations);
        EXPECT_EQ(model->nextChoice(), std::nullopt) << "a next choice is used once";
        EXPECT_EQ(prober->calls.size(), c.probings);
        EXPECT_EQ(model->connectedNetwork(), network);
        // A choice that finds nothing still uses up the next choice and records the network, as
        // checked above, but writes no telemetry.
        if (!c.chosen) {
            EXPECT_EQ(chosen, std::nullopt);
            EXPECT_EQ(telemetry().size(), logged) << "nothing recorded";
            continue;
        }
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->code, QString::fromLatin1(c.chosen));
        ASSERT_TRUE(model->lastChoice());
        EXPECT_EQ(model->lastChoice()->location, *chosen);
        EXPECT_EQ(model->lastChoice()->chosenAt, clock.now());
        EXPECT_EQ(model->lastChoice()->rttMs,
                  QByteArray(c.rttMs) == "none" ? std::nullopt : std::optional(QByteArray(c.rttMs).toInt()));
        ASSERT_EQ(telemetry().size(), logged + 1);
        EXPECT_EQ(telemetry().last(),
                  QStringLiteral("smart_location_chosen code=%1 rtt_ms=%2 probed=%3 cache_used=%4")
                      .arg(QString::fromLatin1(c.chosen), QString::fromLatin1(c.rttMs))
                      .arg(c.probed)
                      .arg(QLatin1String(c.cacheUsed ? "true" : "false")));
    }
}

TEST_F(SmartLocationChoice, ANextChoiceCarriesTheLatencyMeasuredForIt) {
    const Location a = place("a", 1), b = place("b", 2);
    // The first choice takes a at 12 ms, but b is measured as well: 30 and 31 have a median of
    // 30.5, kept as 31.
    prober->answers = {{"a", replies({12})}, {"b", replies({30, 31})}};
    choose({a, b});
    clock.advance(30s);
    model->setNextChoice(b);
    EXPECT_EQ(choose({a, b}), b);
    // The 31 ms comes from the earlier probing, while the time is that of the new choice, 30
    // seconds later.
    EXPECT_EQ(model->lastChoice(), (SmartLocationModel::Choice{b, 31, clock.now()}));
    EXPECT_EQ(prober->calls.size(), 1);
}

TEST_F(SmartLocationChoice, AChoiceWithoutAnyLocationKeepsTheLastOne) {
    prober->answers = {{"a", replies({12})}};
    choose({place("a")});
    const auto before = model->lastChoice();
    // Attached after the first choice, so it would catch even a notice that leaves the value
    // equal.
    QSignalSpy changed(model.get(), &SmartLocationModel::lastChoiceChanged);
    EXPECT_EQ(choose({}), std::nullopt);
    EXPECT_EQ(model->lastChoice(), before);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SmartLocationChoice, ProbingKeepsTheLatestLatencyOfEachLocationThatAnswered) {
    const Location a = place("a", 1), b = place("b", 2), silent = place("s", 3);
    prober->answers = {{"a", replies({10, 11})}, {"b", replies({20})}};
    QSignalSpy changed(model.get(), &SmartLocationModel::latenciesChanged);
    // The last location has a probe with default contents and still counts as probed, unlike one
    // with no probe at all, as below. The silent one gets a result but no latency, hence two
    // notices.
    const ProbeResults results =
        await(model->probe({a, b, silent, place("x", 4, LocationProbe{})}, network, {}));
    EXPECT_EQ(results.size(), 4) << "every probed location has a result, with or without replies";
    EXPECT_EQ(model->latency("a"), (MeasuredLatency{11, clock.now()})) << "10.5 rounds away from zero";
    EXPECT_EQ(model->latency("b"), (MeasuredLatency{20, clock.now()}));
    EXPECT_EQ(model->latency("s"), std::nullopt);
    EXPECT_EQ(changed.count(), 2) << "one notice per measured location";

    Location unprobed = place("u");
    // place() fills in an endpoint when none is given, so it has to be removed by hand.
    unprobed.probe.reset();
    clock.advance(2h);
    prober->answers = {{"b", replies({25})}};
    // This time a is asked but does not answer, so its value from two hours earlier (7200 seconds)
    // has to survive.
    await(model->probe({unprobed, b, a}, network, {}));
    EXPECT_EQ(prober->calls.last(), (QStringList{"b", "a"})) << "a location without an endpoint is skipped";
    EXPECT_EQ(model->latency("b"), (MeasuredLatency{25, clock.now()}));
    EXPECT_EQ(model->latency("a")->measuredAt, clock.now().addSecs(-7200)) << "never expired, only replaced";
}

TEST_F(SmartLocationChoice, ResultsAreReusedForTenMinutesPerNetwork) {
    const struct {
        const char* name;
        std::optional<PhysicalNetwork> firstNetwork;
        std::optional<QString> firstSSID;
        // An entry is good while its age is below 600 seconds: 599 reuses it, 600 does not.
        std::chrono::seconds later;
        // For Wi-Fi the network name identifies the entry and the adapter does not matter. For a
        // wired network the interface name does, and the Wi-Fi name is ignored.
        std::optional<PhysicalNetwork> secondNetwork;
        std::optional<QString> secondSSID;
        bool reused;
    } cases[] = {
        {"same Wi-Fi within ten minutes", wifi(), "Home", 599s, wifi(), "Home", true},
        {"same Wi-Fi after exactly ten minutes", wifi(), "Home", 600s, wifi(), "Home", false},
        {"another Wi-Fi", wifi(), "Home", 10s, wifi(), "Cafe", false},
        {"same Wi-Fi name on another adapter", wifi("wlan0"), "Home", 10s, wifi("wlan1"), "Home", true},
        {"Wi-Fi adapter without a network name", wifi(), {}, 10s, wifi(), {}, true},
        {"same wired interface", wired("eth0"), "Home", 10s, wired("eth0"), "Cafe", true},
        {"another wired interface", wired("eth0"), {}, 10s, wired("eth1"), {}, false},
        {"from Wi-Fi to wired", wifi(), "Home", 10s, wired(), {}, false},
        {"no network: nothing is kept", {}, {}, 1s, {}, {}, false},
    };
    const Location a = place("a", 1), b = place("b", 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the cache, so the first choice of each case always measures.
        model->reset();
        prober->calls.clear();
        prober->answers = {{"a", replies({40})}, {"b", replies({20})}};
        network = c.firstNetwork;
        ssid = c.firstSSID;
        choose({a, b});

        clock.advance(c.later);
        // The replies are swapped so the choice reveals its source: the old results (40 and 20)
        // pick b, fresh ones (10 and 20) pick a.
        prober->answers = {{"a", replies({10})}, {"b", replies({20})}};
        network = c.secondNetwork;
        ssid = c.secondSSID;
        const auto chosen = choose({a, b});
        EXPECT_EQ(prober->calls.size(), c.reused ? 1 : 2);
        EXPECT_EQ(chosen, c.reused ? b : a) << "the choice follows the results used";
        EXPECT_TRUE(
            telemetry().last().endsWith(c.reused ? "probed=0 cache_used=true" : "probed=2 cache_used=false"))
            << telemetry().last().toStdString();
    }
}

TEST_F(SmartLocationChoice, AStaleEntryIsDroppedAtTheNextStore) {
    // No replies are scripted, yet an entry is stored: a probing that nobody answered is cached as
    // well.
    choose({place("a")});
    ASSERT_EQ(model->cache().entries.size(), 1);
    clock.advance(600s);
    // Another Wi-Fi name gives another key, so the old entry is not simply overwritten. It
    // disappears because storing the new one clears out entries that have reached 600 seconds.
    ssid = QStringLiteral("Cafe");
    choose({place("a")});
    EXPECT_EQ(model->cache().entries.keys(), QStringList{wifi().networkKey(QStringLiteral("Cafe"))});
}

TEST_F(SmartLocationChoice, ResetForgetsEverything) {
    prober->answers = {{"a", replies({12})}};
    choose({place("a")});
    model->setNextChoice(place("a"));
    model->setFasterLocation(place("b"));
    model->reset();
    EXPECT_EQ(model->lastChoice(), std::nullopt);
    EXPECT_TRUE(model->latencies().isEmpty());
    EXPECT_EQ(model->fasterLocation(), std::nullopt);
    EXPECT_EQ(model->nextChoice(), std::nullopt);
    EXPECT_EQ(model->connectedNetwork(), std::nullopt);
    EXPECT_TRUE(model->cache().entries.isEmpty());
    // Network and time are unchanged, so a surviving cache entry would have answered this without
    // a second probing.
    choose({place("a")});
    EXPECT_EQ(prober->calls.size(), 2) << "the cache is gone too";
}

TEST_F(SmartLocationChoice, TitleAndSubtitle) {
    EXPECT_EQ(SmartLocationModel::title(), "Smart location");
    EXPECT_EQ(model->subtitle(), "Picks the fastest location when you connect");
    choose({place("a")}); // no replies
    EXPECT_EQ(model->subtitle(), "Fastest from here: Country a");
    prober->answers = {{"a", replies({30.5, 31.4})}};
    // Needed because the probing without replies is cached under this network and would be reused
    // instead of the new answers.
    model->reset();
    choose({place("a")});
    // The median of 30.5 and 31.4 is 30.95, shown as 31.
    EXPECT_EQ(model->subtitle(), "Fastest from here: Country a, 31 ms");
}
