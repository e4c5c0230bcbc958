// The banners over the main window's page, from what the model holds.

#include "Screens/Main/BannerDecisions.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Calls mainBanners with plain values, so neither a model nor an event loop is needed: the end of
// the pause, the current time, the two optional error texts and the refreshing flag go in, and an
// ordered list of banners comes out. One test pins the order, texts, tones and buttons, the other
// how the minutes left are rounded. Both fix the current time at noon UTC, so the results do not
// depend on when they run.
TEST(MainBannersTest, OrderTextsAndStates) {
    const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
    using Kind = MainBanner::Kind;
    using Tone = StatusTone;
    const QString load = QStringLiteral("Couldn't remove the device. Check your connection and try again.");
    const QString refresh = QStringLiteral("Couldn't refresh your account.");

    EXPECT_TRUE(mainBanners({std::nullopt, now, std::nullopt, std::nullopt, false}).isEmpty());

    const QList<MainBanner> all = mainBanners({now.addSecs(10 * 60), now, load, refresh, false});
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0], (MainBanner{Kind::protectionPaused,
                                  QStringLiteral("Phishing protection paused. Resumes in 10 min."),
                                  Tone::amber, QStringLiteral("Resume Now"), true}));
    EXPECT_EQ(all[1], (MainBanner{Kind::loadError, load, Tone::coral, QStringLiteral("Dismiss"), true}));
    EXPECT_EQ(all[2], (MainBanner{Kind::refreshError, refresh, Tone::amber, QStringLiteral("Retry"), true}));

    // With the refreshing flag set, the refresh banner stays in the list but its button changes
    // from Retry to a disabled Retrying…, so the error remains readable meanwhile.
    const QList<MainBanner> retrying = mainBanners({std::nullopt, now, std::nullopt, refresh, true});
    ASSERT_EQ(retrying.size(), 1);
    EXPECT_EQ(retrying[0].action, QStringLiteral("Retrying…"));
    EXPECT_FALSE(retrying[0].enabled);
}

TEST(MainBannersTest, PauseCountdownRoundsUpAndNeverReachesZero) {
    const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
    const struct {
        qint64 secondsLeft;
        // Part minutes round up and the result stays at 1 or more: 599 seconds reads 10, 61 reads
        // 2, and an end 300 seconds in the past reads 1.
        const char* text;
    } cases[] = {{600, "10"}, {599, "10"}, {61, "2"}, {60, "1"}, {1, "1"}, {0, "1"}, {-300, "1"}};
    for (const auto& c : cases) {
        const QList<MainBanner> banners =
            mainBanners({now.addSecs(c.secondsLeft), now, std::nullopt, std::nullopt, false});
        // An end that has already passed still gives a banner; it takes a missing end to leave it
        // out.
        ASSERT_EQ(banners.size(), 1);
        EXPECT_EQ(banners[0].text,
                  QStringLiteral("Phishing protection paused. Resumes in %1 min.").arg(QLatin1String(c.text)))
            << c.secondsLeft;
    }
}

} // namespace
} // namespace corvane
