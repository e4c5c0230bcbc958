/*
 * Tests how long measured probe results stay usable and when a displayed latency counts as stale.
 * Both depend on a ten-minute limit, and the current time is passed in as an argument, so the
 * tests step through it from a fixed instant without waiting. The cache is filed by network key:
 * lookups only read, and storing is what removes stale entries.
 */
#include "Probing/MeasuredLatency.h"
#include "Probing/SmartLocationCache.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

const QDateTime t0 = QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15, 250), Qt::UTC);

// Negative seconds give a time before t0, which stands for a clock that was set back.
QDateTime at(qint64 seconds) {
    return t0.addMSecs(seconds * 1000);
}

const ProbeResults measured = {{QStringLiteral("ng-los"), ProbeResult{{12.5, 14.0}, 30}}};
// A location that was probed but never replied still has a result, with an empty reply list.
const ProbeResults other = {{QStringLiteral("gh-acc"), ProbeResult{{}, std::nullopt}}};

} // namespace

TEST(SmartLocationCache, AnEntryIsFreshForJustUnderTenMinutes) {
    SmartLocationCache cache;
    EXPECT_FALSE(cache.results(QStringLiteral("ethernet:eth0"), t0)) << "a new cache is empty";
    cache.store(measured, QStringLiteral("ethernet:eth0"), t0);

    // An entry is fresh while its age is below 600 s: 599.999 s is found and 600 s is not. With
    // the clock set back an hour the age is -3600 s, which is also below the limit. The whole key
    // must match, so "wifi:eth0" doesn't find "ethernet:eth0".
    const struct {
        const char* key;
        QDateTime now;
        bool found;
    } lookups[] = {
        {"ethernet:eth0", t0, true},
        {"ethernet:eth0", at(599), true},
        {"ethernet:eth0", at(600).addMSecs(-1), true},
        {"ethernet:eth0", at(600), false},
        {"ethernet:eth0", at(-3600), true}, // the clock was set back
        {"wifi:eth0", at(1), false},
        {"ethernet:eth1", at(1), false},
    };
    for (const auto& l : lookups) {
        const auto results = cache.results(QString::fromLatin1(l.key), l.now);
        EXPECT_EQ(results.has_value(), l.found) << l.key << " at " << t0.secsTo(l.now);
        if (results) {
            EXPECT_EQ(*results, measured);
        }
    }
    EXPECT_EQ(cache.entries.size(), 1) << "a stale entry is not removed by a lookup";
}

TEST(SmartLocationCache, StoringDropsStaleEntriesAndReplacesItsOwn) {
    SmartLocationCache cache;
    cache.store(measured, QStringLiteral("old"), at(0));
    cache.store(measured, QStringLiteral("young"), at(100));
    cache.store(measured, QStringLiteral("mine"), at(200));

    // At 600 s "old" has reached the limit and goes, "young" is 500 s old and stays, and "mine" is
    // overwritten with a new date.
    cache.store(other, QStringLiteral("mine"), at(600));
    EXPECT_EQ(QSet<QString>(cache.entries.keyBegin(), cache.entries.keyEnd()),
              (QSet<QString>{QStringLiteral("young"), QStringLiteral("mine")}))
        << "an entry exactly 600 s old goes";
    EXPECT_EQ(cache.entries.value(QStringLiteral("mine")), (SmartLocationCache::Entry{other, at(600)}));
    // The age is 599 s from the second store; counted from the first one at 200 s it would be 999
    // s and stale.
    EXPECT_EQ(cache.results(QStringLiteral("mine"), at(1199)), other) << "dated by the new store";
    EXPECT_EQ(cache.results(QStringLiteral("young"), at(699)), measured);

    // At 700 s "young" is exactly 600 s old, so storing under a different key removes it.
    cache.store({}, QStringLiteral("empty"), at(700));
    // Finding an empty set of results is different from finding no entry, so callers can tell the
    // two apart.
    EXPECT_EQ(cache.results(QStringLiteral("empty"), at(700)), ProbeResults()) << "empty, not nothing";
    EXPECT_FALSE(cache.entries.contains(QStringLiteral("young")));

    cache.clear();
    EXPECT_TRUE(cache.entries.isEmpty());
    for (const char* key : {"mine", "empty", "young"})
        EXPECT_FALSE(cache.results(QString::fromLatin1(key), at(700))) << key;
}

TEST(MeasuredLatency, TextStalenessAndIdentity) {
    const MeasuredLatency latency{42, t0};
    EXPECT_EQ(latency.text(), QStringLiteral("42 ms"));
    EXPECT_EQ((MeasuredLatency{0, t0}).text(), QStringLiteral("0 ms"));
    EXPECT_EQ((MeasuredLatency{1250, t0}).text(), QStringLiteral("1250 ms"));

    // The same limit as in the cache: 599 s is fresh and 600 s is stale. A measurement dated a
    // minute ahead of now is fresh too.
    const std::pair<qint64, bool> stale[] = {
        {0, false}, {599, false}, {600, true}, {6000, true}, {-60, false}};
    for (const auto& [seconds, isStale] : stale)
        EXPECT_EQ(latency.isStale(at(seconds)), isStale) << seconds;

    // Only the UTC offset changes. QDateTime compares instants, so the two are equal.
    EXPECT_EQ(latency, (MeasuredLatency{42, t0.toOffsetFromUtc(3600)})) << "the same instant";
    EXPECT_NE(latency, (MeasuredLatency{43, t0}));
    EXPECT_NE(latency, (MeasuredLatency{42, at(1)}));
    EXPECT_EQ(QSet<MeasuredLatency>({latency, MeasuredLatency{42, t0}, MeasuredLatency{42, at(1)}}).size(),
              2);
}
