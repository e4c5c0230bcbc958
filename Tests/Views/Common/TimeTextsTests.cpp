/*
 * Pins the wording of elapsed and relative times. Elapsed seconds are cut to whole ones and shown
 * as hours, minutes and seconds, with odd input giving zero; relative dates are measured from a
 * given reference or from the clock. The fixture fixes the language, since the relative phrases
 * depend on it.
 */
#include "Views/Common/TimeTexts.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <limits>

namespace corvane {
namespace {

class TimeTextsTest : public ::testing::Test {
protected:
    // The default locale belongs to the whole process, so TearDown sets the C locale to keep US
    // English from reaching other tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(TimeTextsTest, ElapsedIsHoursMinutesSecondsTruncatedAndNeverNegative) {
    // Hours are not wrapped into days: 86461 seconds is 24:01:01. Fractions are dropped, so 59.9
    // stays at 59.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {59.9, "00:00:59"},
        {60, "00:01:00"},
        {3599, "00:59:59"},
        {3600, "01:00:00"},
        {86400 + 61, "24:01:01"},
        {360000, "100:00:00"},
        {-0.5, "00:00:00"},
        {-7200, "00:00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00"},
        {-std::numeric_limits<double>::infinity(), "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatElapsed(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST_F(TimeTextsTest, ElapsedBeyondAnyCountStaysAText) {
    // Not undefined behaviour nor a negative figure: the largest count there is.
    EXPECT_EQ(formatElapsed(1e30), QStringLiteral("2562047788015215:30:07"));
    // The count above is 9223372036854775807 seconds, the largest signed 64-bit value:
    // 2562047788015215 hours leave 1807 seconds, which is 30:07. Infinity is not capped this way
    // but reads as zero.
    EXPECT_EQ(formatElapsed(std::numeric_limits<double>::infinity()), QStringLiteral("00:00:00"));
}

TEST_F(TimeTextsTest, RelativeToAReferenceDate) {
    const QDateTime reference(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
    const struct {
        std::optional<QDateTime> date;
        std::optional<QDateTime> reference;
        const char* text;
    } cases[] = {
        {std::nullopt, reference, "never"},
        {std::nullopt, std::nullopt, "never"},
        {reference, reference, "now"},
        {reference.addDays(-1), reference, "yesterday"},
        {reference.addSecs(-2 * 3600), reference, "2 hours ago"},
        {reference.addSecs(5 * 60), reference, "in 5 minutes"},
        {reference.addDays(-3), reference, "3 days ago"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatRelative(c.date, c.reference), QString::fromLatin1(c.text)) << c.text;
}

TEST_F(TimeTextsTest, RelativeWithoutReferenceMeasuresFromTheClock) {
    EXPECT_EQ(formatRelative(QDateTime::currentDateTimeUtc().addDays(-1)), QStringLiteral("yesterday"));
    // Ten days is one whole week and a part, and reads as one week.
    EXPECT_EQ(formatRelative(QDateTime::currentDateTimeUtc().addDays(-10)), QStringLiteral("last week"));
}

} // namespace
} // namespace corvane
