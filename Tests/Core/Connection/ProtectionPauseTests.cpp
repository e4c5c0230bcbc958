/*
 * Checks how a timed pause is limited, kept in a defaults store and turned into a choice of DNS
 * servers. A deadline is stored as seconds since 1970 and read back against a time given by the
 * caller, so no test waits for a real clock. Reading can also change the store: it removes an
 * ended or unusable entry and shortens one that lies too far ahead. The DNS tests need no store
 * and pass the deadline directly.
 */
#include "Connection/ProtectionPause.h"
#include "Connection/TunnelDNS.h"

#include "ConnectionTesting.h"
#include "Defaults/Defaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <limits>

using namespace corvane;
using corvane::platform::Defaults;
using corvane::test::at;
using corvane::test::T;

namespace {

// T plus an offset, as the store keeps it: seconds since 1970.
double storedSeconds(double offset) {
    // Goes through whole milliseconds, the resolution of QDateTime, so the expected number carries
    // the same rounding as the date.
    return double(at(offset).toMSecsSinceEpoch()) / 1000.0;
}

// Each test gets its own temporary folder and so begins without a stored pause.
class ProtectionPauseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // What the shared store holds under the key, if anything.
    std::optional<QVariant> stored() const { return defaults.object(ProtectionPause::storageKey); }

    // Must stay declared before the store: members are built in order and destroyed in reverse, so
    // the folder exists when the path is formed and outlives the store.
    QTemporaryDir folder;
    Defaults defaults{QStringLiteral("group.test.pause"), folder.filePath(QStringLiteral("pause.defaults"))};
};

} // namespace

TEST(ProtectionPause, ClampedMinutes) {
    // A missing, zero or negative number gives the default of 15 minutes, not the minimum of 1,
    // while anything above 60 is cut to 60. The two extremes of the integer type follow the same
    // rules.
    const std::pair<std::optional<qint64>, qint64> cases[] = {
        {std::nullopt, 15},
        {0, 15},
        {-5, 15},
        {std::numeric_limits<qint64>::min(), 15},
        {1, 1},
        {14, 14},
        {45, 45},
        {60, 60},
        {61, 60},
        {600, 60},
        {std::numeric_limits<qint64>::max(), 60},
    };
    // The -999 only stands for a missing number in the failure message.
    for (const auto& [minutes, clamped] : cases)
        EXPECT_EQ(ProtectionPause::clampedMinutes(minutes), clamped) << minutes.value_or(-999);
}

TEST_F(ProtectionPauseTest, DeadlineReadsBackUntilItPassesAndThenClearsItself) {
    ProtectionPause::setPausedUntil(at(900), &defaults);
    EXPECT_EQ(stored(), QVariant(storedSeconds(900))) << "seconds since 1970";
    // From an hour before it, the longest pause, on.
    for (double now : {-2700.0, 0.0, 899.0, 899.999})
        EXPECT_EQ(ProtectionPause::pausedUntil(&defaults, at(now)), at(900)) << now;
    // Reading while the pause is running leaves the entry in place.
    EXPECT_TRUE(stored());

    // The deadline itself no longer belongs to the pause: 899.999 s is still paused, 900 s is not.
    EXPECT_EQ(ProtectionPause::pausedUntil(&defaults, at(900)), std::nullopt);
    EXPECT_FALSE(stored()) << "an ended pause leaves no entry behind";
    // Asking again with an earlier time does not bring the pause back, because the previous read
    // has removed the entry.
    EXPECT_EQ(ProtectionPause::pausedUntil(&defaults, at(0)), std::nullopt);

    // Half a second survives the store, so deadlines are not rounded to whole seconds.
    ProtectionPause::setPausedUntil(at(60.5), &defaults);
    EXPECT_EQ(ProtectionPause::pausedUntil(&defaults, T()), at(60.5));
    // Setting no deadline deletes the key instead of storing an empty value.
    ProtectionPause::setPausedUntil(std::nullopt, &defaults);
    EXPECT_FALSE(stored());
    EXPECT_EQ(ProtectionPause::pausedUntil(&defaults, T()), std::nullopt);
}

// Both calls accept a null store: setting does nothing and reading reports no pause.
TEST_F(ProtectionPauseTest, WithoutAStoreNothingIsPausedOrStored) {
    ProtectionPause::setPausedUntil(at(900), nullptr);
    EXPECT_EQ(ProtectionPause::pausedUntil(nullptr, T()), std::nullopt);
    EXPECT_FALSE(stored());
}

// Another process writes the key; only what a double of seconds since 1970 says counts.
TEST_F(ProtectionPauseTest, ForeignEntriesOfTheKey) {
    const double inSixMinutes = storedSeconds(360);
    // The last column says whether the entry is still there after the read. Whole numbers and
    // numeric text count like a double, while NaN, negative infinity and values that give no
    // future time yield no pause and are removed.
    const std::tuple<QVariant, std::optional<QDateTime>, bool> cases[] = {
        {QVariant(inSixMinutes), at(360), true},
        {QVariant(qint64(inSixMinutes)), at(360), true},
        {QVariant(QString::number(inSixMinutes, 'f', 3)), at(360), true},
        {QVariant(QStringLiteral("soon")), std::nullopt, false}, // reads as 0: 1970, long past
        {QVariant(QByteArray("\x01")), std::nullopt, false},
        {QVariant(true), std::nullopt, false},
        {QVariant(QStringLiteral("nan")), std::nullopt, false},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), std::nullopt, false},
        {QVariant(-std::numeric_limits<double>::infinity()), std::nullopt, false},
    };
    for (const auto& [value, deadline, kept] : cases) {
        SCOPED_TRACE(value.toString().toStdString());
        ASSERT_TRUE(defaults.set(value, ProtectionPause::storageKey));
        EXPECT_EQ(ProtectionPause::pausedUntil(&defaults, T()), deadline);
        EXPECT_EQ(stored().has_value(), kept);
        // Rows that keep their entry would otherwise leave it for the next one.
        defaults.removeObject(ProtectionPause::storageKey);
    }
}

// Whoever can write the shared defaults could otherwise pause the filter for good.
TEST_F(ProtectionPauseTest, AStoredDeadlineIsNeverLaterThanTheLongestPause) {
    // A year ahead, one millisecond over the hour, the largest double and infinity all have to end
    // at the same limit, 3600 s after the time of reading.
    for (double seconds : {storedSeconds(86400 * 365), storedSeconds(3600.001),
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()}) {
        const QVariant value(seconds);
        SCOPED_TRACE(value.toString().toStdString());
        ASSERT_TRUE(defaults.set(value, ProtectionPause::storageKey));
        EXPECT_EQ(ProtectionPause::pausedUntil(&defaults, T()), at(3600));
        // The cut deadline is kept, so the pause still ends an hour after the first read.
        EXPECT_EQ(ProtectionPause::pausedUntil(&defaults, at(1800)), at(3600));
        // If each read measured the hour anew, this one would give 7199 s instead of 3600 and the
        // pause would keep moving ahead.
        EXPECT_EQ(ProtectionPause::pausedUntil(&defaults, at(3599)), at(3600));
        EXPECT_EQ(ProtectionPause::pausedUntil(&defaults, at(3600)), std::nullopt);
        EXPECT_FALSE(stored());
    }

    ProtectionPause::setPausedUntil(at(3600), &defaults);
    EXPECT_EQ(ProtectionPause::pausedUntil(&defaults, T()), at(3600)) << "the longest pause itself stands";
}

// A pause needs both a server list that is not empty and a deadline strictly later than now. With
// an empty list the normal servers stay, so the tunnel is not left without DNS.
TEST(TunnelDNS, PauseServersOnlyWhileAPauseIsInForce) {
    const QList<QString> dns{QStringLiteral("10.64.0.1"), QStringLiteral("fd00::1")};
    const QList<QString> pause{QStringLiteral("10.64.0.53")};
    const std::nullopt_t none = std::nullopt;
    struct Case {
        std::optional<QList<QString>> pauseDNS;
        std::optional<QDateTime> pausedUntil;
        bool active;
    };
    const Case cases[] = {
        {pause, at(1), true},
        {pause, at(0.001), true},
        {pause, at(3600), true},
        {pause, T(), false},
        {pause, at(-1), false},
        {pause, none, false},
        {QList<QString>{}, at(1), false},
        {none, at(1), false},
        {none, none, false},
    };
    for (const Case& c : cases) {
        // The message shows -1 for a missing list and 0 for an empty one, as the two are separate
        // rows.
        SCOPED_TRACE(::testing::Message()
                     << "pause list " << (c.pauseDNS ? c.pauseDNS->size() : -1) << ", until "
                     << (c.pausedUntil ? c.pausedUntil->toString(Qt::ISODateWithMs).toStdString()
                                       : std::string("none")));
        EXPECT_EQ(TunnelDNS::isPauseActive(c.pauseDNS, c.pausedUntil, T()), c.active);
        // The pause list replaces the normal servers completely; the two are not merged.
        EXPECT_EQ(TunnelDNS::servers(dns, c.pauseDNS, c.pausedUntil, T()), c.active ? pause : dns);
    }
}
