// The main window's sidebar and banners without widgets: what they show as the model changes, and
// that a change which leaves them as they were announces nothing.

#include "Screens/Main/BannersScreen.h"
#include "Screens/Main/SidebarScreen.h"

#include "Model/AppModel.h"
#include "Notifications/NotificationsModel.h"
#include "Protection/ProtectionModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <algorithm>

namespace corvane {
namespace {

// Drives SidebarScreen and BannersScreen through a preview AppModel and counts their change
// signals with QSignalSpy, so a signal too many fails as surely as a missing one. settle()
// delivers posted events and then runs one pass of the event loop. The sidebar tests call it after
// a model change and before reading the screen, while the banner tests mostly read straight after
// the change. Spies are created after the first reads, so they count only what the test does next.
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A minute of the tunnel's status, each a little more traffic: nothing a sidebar or banner shows.
void statusTicks(AppModel& model) {
    // Settling inside the loop gives each of the 60 updates its own turn. Settling once at the end
    // could merge them into one announcement and hide a screen that reacts to traffic.
    for (int second = 0; second < 60; ++second) {
        // Starting from the model's current connection state keeps the byte count as the only
        // thing that differs between ticks.
        TunnelStatus status{model.connectionState()};
        status.bytesReceived = 1024 * quint64(second);
        model.setTunnelStatus(status);
        settle();
    }
}

TEST(SidebarScreenTest, RowsFollowThePageAndTheUnreadCount) {
    auto model = AppModel::preview();
    SidebarScreen screen(*model);
    ASSERT_EQ(screen.rows().size(), 6);
    EXPECT_TRUE(screen.rows().first().selected);
    QSignalSpy rows(&screen, &SidebarScreen::rowsChanged);
    QSignalSpy invite(&screen, &SidebarScreen::inviteRowChanged);
    QSignalSpy card(&screen, &SidebarScreen::cardChanged);

    statusTicks(*model);
    // The Connect row was selected from the start, so this sets the page already shown and must
    // not count as a change.
    screen.setPage(MainPage::screen(Screen::connect));
    EXPECT_EQ(rows.count(), 0);

    screen.setPage(MainPage::invite());
    EXPECT_TRUE(screen.inviteRow().selected);
    for (const SidebarRowSpec& row : screen.rows())
        EXPECT_FALSE(row.selected) << row.id.toStdString();
    // Leaving Connect clears one row and selects the invite row, which is announced by two
    // separate signals, each sent once.
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(invite.count(), 1);

    // The model announces the new count through the event loop, so the rows are read only after
    // settling.
    model->notifications().setUnread(120);
    settle();
    EXPECT_EQ(rows.count(), 2);
    const QList<SidebarRowSpec> shown = screen.rows();
    const auto notifications = std::find_if(shown.begin(), shown.end(), [](const SidebarRowSpec& row) {
        return row.page == MainPage::screen(Screen::notifications);
    });
    ASSERT_NE(notifications, shown.end());
    // The row carries the full number. Shortening it to 99+ is left to badgeText, so the spoken
    // label can still give the real count.
    EXPECT_EQ(notifications->badge, 120);
    // Neither the page nor the unread count is part of the account card, so its signal stays
    // silent throughout.
    EXPECT_EQ(card.count(), 0);
}

TEST(SidebarScreenTest, TheCardOffersPlansOnceAccessEnds) {
    auto model = AppModel::preview();
    SidebarScreen screen(*model);
    EXPECT_EQ(screen.card().deviceName, model->thisDevice()->name);
    EXPECT_TRUE(screen.card().devicesLine.has_value());
    QSignalSpy card(&screen, &SidebarScreen::cardChanged);

    model->simulateNoPlan(std::nullopt);
    settle();
    // The devices line, the plan button and the device name all change together, yet the card is
    // announced once, as a whole.
    EXPECT_EQ(card.count(), 1);
    EXPECT_FALSE(screen.card().devicesLine.has_value());
    EXPECT_EQ(screen.card().planButton, QStringLiteral("See Plans"));
    // With the plan gone the name no longer comes from the account's device but from the platform,
    // so the card never stands without one.
    EXPECT_EQ(screen.card().deviceName, model->platform().deviceName());
}

TEST(BannersScreenTest, AnErrorShowsInsideTheChangeAndItsButtonReachesTheModel) {
    auto model = AppModel::preview();
    BannersScreen screen(*model, QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(screen.banners().isEmpty());
    QSignalSpy banners(&screen, &BannersScreen::bannersChanged);

    const QString load = QStringLiteral("Couldn't remove the device. Check your connection and try again.");
    model->setLoadError(load);
    // No turn of the loop: the banner is there at once.
    ASSERT_EQ(screen.banners().size(), 1);
    EXPECT_EQ(screen.banners().first(), (MainBanner{MainBanner::Kind::loadError, load, StatusTone::coral,
                                                    QStringLiteral("Dismiss"), true}));
    statusTicks(*model);
    // The one signal is from setting the error; the sixty traffic updates add none.
    EXPECT_EQ(banners.count(), 1);

    // The load error is still set, so the refresh banner comes second, which is why index 1 is
    // read below.
    model->setRefreshError(QStringLiteral("Couldn't refresh your account."));
    model->setRefreshing(true);
    ASSERT_EQ(screen.banners().size(), 2);
    EXPECT_EQ(screen.banners()[1].action, QStringLiteral("Retrying…"));
    EXPECT_FALSE(screen.banners()[1].enabled);
    // A refresh under way is not started again.
    screen.perform(MainBanner::Kind::refreshError);
    EXPECT_TRUE(model->refreshing());

    // Dismiss clears the error in the model rather than only hiding the banner, and the refresh
    // banner then moves up to first place.
    screen.perform(MainBanner::Kind::loadError);
    EXPECT_FALSE(model->loadError().has_value());
    ASSERT_EQ(screen.banners().size(), 1);
    EXPECT_EQ(screen.banners().first().kind, MainBanner::Kind::refreshError);
}

TEST(BannersScreenTest, ThePauseCountsDownAsTheWindowMovesTheTime) {
    auto model = AppModel::preview(ConnectionState::connected(QDateTime::currentDateTimeUtc()));
    model->pauseStatus(10);
    // The end is read back from the model and the window's time is set relative to it, so the
    // minutes are exact however long the setup took.
    const QDateTime until = *model->protection().pausedUntil();
    BannersScreen screen(*model, until.addSecs(-10 * 60));
    ASSERT_TRUE(screen.countsDown());
    EXPECT_EQ(screen.banners().first().text,
              QStringLiteral("Phishing protection paused. Resumes in 10 min."));
    QSignalSpy banners(&screen, &BannersScreen::bannersChanged);
    // Within the same minute the text stays, and says nothing.
    screen.setNow(until.addSecs(-10 * 60 + 20));
    // 580 seconds are left, which still rounds up to 10 minutes.
    EXPECT_EQ(banners.count(), 0);
    // 250 seconds are left, 4 minutes and 10 seconds, so the text rounds up to 5 and is announced
    // once, although several minutes were skipped.
    screen.setNow(until.addSecs(-4 * 60 - 10));
    EXPECT_EQ(screen.banners().first().text, QStringLiteral("Phishing protection paused. Resumes in 5 min."));
    EXPECT_EQ(banners.count(), 1);
}

} // namespace
} // namespace corvane
