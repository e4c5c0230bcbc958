/*
 * Tests a short list of start failure times, kept as seconds since the epoch under one defaults
 * key. Recording adds a time and prunes the list, counting looks at recent entries, and clearing
 * removes the key. The current time is passed in, so the tests can move it without waiting.
 */
#include "Tunnel/StartFailures.h"

#include "Defaults/Defaults.h"
#include "Support/SharedNames.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace corvane;
using corvane::platform::Defaults;

namespace {

const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 30, 0), Qt::UTC);

struct StartFailuresTest : ::testing::Test {
    QTemporaryDir folder;
    Defaults defaults{QStringLiteral("group.test.failures"),
                      folder.filePath(QStringLiteral("failures.defaults"))};

    // A missing key reads as an empty list here, so a test that must see the key gone asks
    // object() instead.
    QVariantList stored() const {
        return defaults.array(SharedNames::startFailures).value_or(QVariantList{});
    }
};

} // namespace

TEST_F(StartFailuresTest, WithoutAStoreNothingCountsAndNothingIsWritten) {
    EXPECT_EQ(StartFailures::count(nullptr, kNow), 0);
    StartFailures::record(nullptr, kNow);
    StartFailures::clear(nullptr);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(StartFailuresTest, CountsFailuresYoungerThanTenMinutes) {
    const double now = double(kNow.toSecsSinceEpoch());
    // The ages are 600, 599, 100, 0 and -60 s. The limit of 600 lies outside, which leaves four in
    // their stored order.
    defaults.set(QVariantList{now - 600, now - 599, now - 100, now, now + 60}, SharedNames::startFailures);
    EXPECT_EQ(StartFailures::recent(&defaults, kNow), (QList<double>{now - 599, now - 100, now, now + 60}));
    EXPECT_EQ(StartFailures::count(&defaults, kNow), 4)
        << "exactly 600 s old does not count, the future does";

    StartFailures::clear(&defaults);
    EXPECT_FALSE(defaults.object(SharedNames::startFailures));
}

TEST_F(StartFailuresTest, RecordingKeepsTheNewestFiveAndDropsAgedOnes) {
    // Records at +0, +10 and so on up to +50 s; keeping five drops +0, so the list begins at +10.
    for (int i = 0; i < 6; ++i)
        StartFailures::record(&defaults, kNow.addSecs(i * 10));
    const QVariantList five = stored();
    ASSERT_EQ(five.size(), 5);
    EXPECT_EQ(five.first().toDouble(), double(kNow.addSecs(10).toSecsSinceEpoch())) << "the oldest one gone";

    // This is 710 s after kNow. The youngest stored entry, at +50, is then 660 s old, so all five
    // have aged out.
    StartFailures::record(&defaults, kNow.addSecs(60 * 11 + 50));
    EXPECT_EQ(stored(), (QVariantList{double(kNow.addSecs(60 * 11 + 50).toSecsSinceEpoch())}));
}

TEST_F(StartFailuresTest, AForeignElementSpoilsTheWholeList) {
    const double now = double(kNow.toSecsSinceEpoch());
    defaults.set(QVariantList{now - 10, QStringLiteral("x"), now - 5}, SharedNames::startFailures);
    EXPECT_EQ(StartFailures::count(&defaults, kNow), 0);
    // The spoiled list is not repaired: its two good times are dropped and the new list starts
    // with this one.
    StartFailures::record(&defaults, kNow);
    EXPECT_EQ(stored(), (QVariantList{now}));

    defaults.set(QStringLiteral("not a list"), SharedNames::startFailures);
    EXPECT_EQ(StartFailures::count(&defaults, kNow), 0);
}
