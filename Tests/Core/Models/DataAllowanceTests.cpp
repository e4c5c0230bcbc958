/*
 * Checks how a data allowance turns byte counts into fractions, a nearly-used flag and display
 * texts, and that Access compares and hashes by value. The rows sit on the edges: exactly at and
 * just under 80 %, over the limit, zero and negative. The locale scopes show that amounts keep
 * their decimal point while the reset date follows the default locale.
 */
#include "Models/Account/Access.h"

#include "../Locale/ScopedLocale.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScopedLocale;

namespace {

// A gigabyte in these tests is 1024³ bytes. It has to be 64-bit, as 10 * GiB is already beyond a
// 32-bit int.
constexpr qint64 GiB = 1024LL * 1024 * 1024;

// Leaves the reset date unset and exhausted false, so a test sets those itself when it needs them.
DataAllowance allowance(qint64 limit, qint64 used) {
    return {limit, used, std::nullopt, false};
}

} // namespace

TEST(DataAllowance, GigabyteText) {
    // A German locale would write a decimal comma; the texts never do.
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    // Whole multiples, zero included, show no decimal; other amounts show one, even where it
    // rounds to a whole: one byte gives "0.0 GB" and 2 * GiB - 1 gives "2.0 GB". 10'000'000'000 /
    // 1'073'741'824 is about 9.31, hence 9.3.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 GB"},
        {1, "0.0 GB"},
        {GiB / 2, "0.5 GB"},
        {10 * GiB, "10 GB"},
        {10'000'000'000, "9.3 GB"},
        {2 * GiB - 1, "2.0 GB"},
        {1024 * GiB, "1024 GB"},
        {-GiB, "-1 GB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(DataAllowance::gigabyteText(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(DataAllowance, FractionsAndRemaining) {
    struct Case {
        qint64 limit;
        qint64 used;
        double fraction;
        qint64 remaining;
        bool nearlyUsed;
    };
    // A limit of zero or less counts as fully used with nothing remaining, which also avoids a
    // division by zero.
    const Case cases[] = {
        {10 * GiB, GiB / 2, 0.05, 10 * GiB - GiB / 2, false},
        {10, 8, 0.8, 2, true},                            // exactly 80 %
        {10 * GiB, 8 * GiB - 1, 0.8, 2 * GiB + 1, false}, // just under
        {10, 12, 1.0, 0, true},                           // over the limit
        {0, 0, 1.0, 0, true},
        {-5, 0, 1.0, 0, true},
        {10, -2, -0.2, 12, false}, // a negative use is not raised to 0
    };
    for (const auto& c : cases) {
        const DataAllowance a = allowance(c.limit, c.used);
        // One byte below 8 GiB of 10 GiB moves the fraction by about 1e-10, inside this tolerance.
        // The row therefore expects 0.8 here and still false from isNearlyUsed.
        EXPECT_NEAR(a.usedFraction(), c.fraction, 1e-9) << c.limit << " " << c.used;
        EXPECT_LE(a.usedFraction(), 1.0);
        EXPECT_EQ(a.remainingBytes(), c.remaining) << c.limit << " " << c.used;
        EXPECT_EQ(a.isNearlyUsed(), c.nearlyUsed) << c.limit << " " << c.used;
    }
}

TEST(DataAllowance, Texts) {
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    DataAllowance a = allowance(10 * GiB, GiB / 2);
    EXPECT_EQ(a.usageText(), QStringLiteral("0.5 GB of 10 GB used"));
    EXPECT_EQ(a.remainingText(), QStringLiteral("9.5 GB left"));
    EXPECT_EQ(a.resetText(), QStringLiteral("Your 30 days start with your first connection"));

    // Use beyond the limit leaves 0, not -1 GB.
    EXPECT_EQ(allowance(10 * GiB, 11 * GiB).remainingText(), QStringLiteral("0 GB left"));

    // Noon UTC is the same calendar day in every time zone the machine may have.
    a.resetsAt = QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(a.resetText(), QStringLiteral("Resets Mar 5"));
    // This scope sits on top of the English one. The text is built from the default at the time of
    // the call, so the same object now reads in German; the scopes then unwind in reverse order.
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(a.resetText(), QStringLiteral("Resets 5. März"));
}

TEST(Access, SourceRawValuesAndEquality) {
    EXPECT_EQ(fromRawValue<Access::Source>(u"personal_plan"), Access::Source::personalPlan);
    // Only the raw value is accepted, not the enumerator's own name.
    EXPECT_EQ(fromRawValue<Access::Source>(u"personalPlan"), std::nullopt);
    EXPECT_EQ(fromRawValue<Access::Source>(u"Team"), std::nullopt);

    Access access;
    access.freeTier = true;
    access.dataAllowance = allowance(10 * GiB, 0);
    Access used = access;
    used.dataAllowance->exhausted = true;
    EXPECT_NE(access, used);
    // Hashes of unequal values may collide in general. This expectation shows that the nested
    // exhausted flag takes part in the hash.
    EXPECT_NE(qHash(access), qHash(used));
    EXPECT_EQ(qHash(access), qHash(Access(access)));
}
