/*
 * Runs a real ConnectScreen on a preview model and checks both directions between them. Changes
 * made to the model reach the screen through posted events, so a test changes the model, drains
 * the events and only then reads the screen or counts its signals. Actions on the screen go back
 * into the model, or out as signals when the page around it has to show something. Time comes from
 * a manual clock set to the preview data's own moment, so elapsed times are exact.
 */
#include "Screens/Connect/ConnectScreen.h"

#include "Model/PreviewData.h"
#include "ScreenMoments.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Support/ManualClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

using namespace corvane;
using corvane::test::connectedSinceOneHour;
using corvane::test::drainPostedEvents;

namespace {

// A fresh fixture is built for each test, so no clock or model state carries over. The clock and
// the model are members and the screens are locals, which means a screen is gone before the two
// objects it was given.
struct ConnectScreenTest : ::testing::Test {
    ManualClock clock{PreviewData::now()};
    std::unique_ptr<AppModel> model = AppModel::preview();

    // Puts a whole new machine in place instead of walking through transitions, so any state can
    // follow any other. The drain is part of the step: without it the screen would still show the
    // previous state.
    void setState(ConnectionState state) {
        model->setMachine(ConnectionMachine(std::move(state), PreviewData::now()));
        drainPostedEvents();
    }
};

} // namespace

TEST_F(ConnectScreenTest, FollowsTheConnectionAndAnnouncesOnlyWhatChanged) {
    ConnectScreen screen(*model, clock);
    // Read with no drain before it: a new screen must show the model's state from its constructor
    // on.
    EXPECT_EQ(screen.kind(), ConnectionState::Kind::off);
    EXPECT_EQ(screen.title(), "Click to connect");
    EXPECT_TRUE(screen.subtitle().startsWith("Next: "));
    EXPECT_FALSE(screen.elapsed());
    EXPECT_EQ(screen.place().caption, "You will appear in");
    EXPECT_EQ(screen.place().accessibleName,
              "You will appear in " + screen.place().title + ", " + screen.place().ipLabel);
    // The spies start after construction and so count later changes only.
    QSignalSpy titles(&screen, &ConnectScreen::titleChanged);
    QSignalSpy places(&screen, &ConnectScreen::placeChanged);
    QSignalSpy notices(&screen, &ConnectScreen::noticeChanged);

    setState(connectedSinceOneHour());
    EXPECT_EQ(screen.kind(), ConnectionState::Kind::protected_);
    EXPECT_EQ(screen.pill(), (PillContent{"Protected", StatusTone::green}));
    EXPECT_EQ(screen.title(), "Connected");
    EXPECT_EQ(screen.subtitle(), "");
    // 01:02:03 is 3723 seconds, the distance between the helper's start time and the clock's
    // present moment.
    EXPECT_EQ(screen.elapsed(), "01:02:03");
    EXPECT_EQ(screen.place().caption, "Your IP appears in");
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(places.count(), 1);

    // Status polls that find nothing new, and a switch to the same place, announce nothing.
    for (int poll = 0; poll < 3; ++poll) {
        TunnelStatus status{model->connectionState()};
        // The byte count goes 0, 1024, 2048, so the status really differs between polls while the
        // state in it stays the same. Signals tied to every new status would raise the counts
        // below.
        status.bytesReceived = 1024 * poll;
        model->setTunnelStatus(status);
        drainPostedEvents();
    }
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(places.count(), 1);
    EXPECT_EQ(notices.count(), 0);

    // Changing the target while connected moves the place at once, which adds exactly one more
    // placeChanged.
    model->setTarget(ConnectTarget::location(QStringLiteral("de-fsn")));
    drainPostedEvents();
    EXPECT_EQ(places.count(), 2);
    EXPECT_EQ(screen.place().countryCode, "DE");
    EXPECT_EQ(screen.place().title, model->title(ConnectTarget::location(QStringLiteral("de-fsn"))));
}

TEST_F(ConnectScreenTest, TheElapsedTimeMovesByTheSecondUnlessAPictureFixesIt) {
    // The connection starts at the clock's present moment, so counting begins at zero. The machine
    // is set before the screen exists, which is why no drain is needed.
    model->setMachine(ConnectionMachine(ConnectionState::connected(PreviewData::now()), PreviewData::now()));
    ConnectScreen screen(*model, clock);
    EXPECT_EQ(screen.elapsed(), "00:00:00");
    clock.advance(std::chrono::seconds(1));
    drainPostedEvents();
    EXPECT_EQ(screen.elapsed(), "00:00:01");
    // The advances add up: 1 + 61 = 62 seconds, shown as 00:01:02.
    clock.advance(std::chrono::seconds(61));
    drainPostedEvents();
    EXPECT_EQ(screen.elapsed(), "00:01:02");

    // The fixed time replaces the clock at once, with no drain: the clock stands at 62 seconds,
    // yet the text shows the 3723 seconds up to the fixed moment.
    screen.setFixedNow(PreviewData::now().addSecs(3723));
    EXPECT_EQ(screen.elapsed(), "01:02:03");
    EXPECT_EQ(clock.activeTimerCount(), 0) << "a still picture needs no ticks";

    // The fixed time is lifted first, so that the missing timer below is owed to the connection
    // being down and not to the still picture.
    screen.setFixedNow(std::nullopt);
    setState(ConnectionState::disconnected());
    EXPECT_FALSE(screen.elapsed());
    EXPECT_EQ(clock.activeTimerCount(), 0) << "nothing ticks while down";
}

// A closed blocker notice stays closed until the button is pressed; a failure's is dismissed with the
// failure; a move that failed over a connection that stayed has a notice of its own that tries again.
TEST_F(ConnectScreenTest, NoticesCloseAsTheirKindSays) {
    model->simulateNoPlan(std::nullopt);
    ConnectScreen screen(*model, clock);
    ASSERT_TRUE(screen.notice());
    EXPECT_EQ(screen.notice()->key, "noPlan");
    EXPECT_EQ(screen.notice()->kind, ConnectNotice::Kind::blocker);
    // Closing a blocker's notice changes the screen's memory and not its cause: the model still
    // has no plan, so the same notice can come back once the button clears closedBlocker.
    screen.dismissNotice();
    drainPostedEvents();
    EXPECT_FALSE(screen.notice());
    EXPECT_EQ(screen.closedBlocker(), ConnectBlocker::noPlan);
    screen.connectAction();
    drainPostedEvents();
    ASSERT_TRUE(screen.notice());
    EXPECT_EQ(screen.notice()->key, "noPlan");

    auto failing = AppModel::preview(ConnectionState::failed(FailureReason::handshakeTimeout));
    ConnectScreen failed(*failing, clock);
    ASSERT_TRUE(failed.notice());
    EXPECT_EQ(failed.notice()->kind, ConnectNotice::Kind::failure);
    failed.dismissNotice();
    // Checked before the drain because dismissing changes the model directly; the screen's own
    // notice follows with the posted events.
    EXPECT_TRUE(failing->connectionState().is<ConnectionState::Disconnected>());
    drainPostedEvents();
    EXPECT_FALSE(failed.notice());

    auto up = AppModel::preview(connectedSinceOneHour());
    ConnectScreen moved(*up, clock);
    up->setSwitchFailure(
        AppModel::SwitchFailure{FailureReason::serviceUnavailable, ConnectTarget::location("gb-lon-paid")});
    drainPostedEvents();
    ASSERT_TRUE(moved.notice());
    // The prefix keeps this key apart from that of a failed connection with the same reason, whose
    // key carries none.
    EXPECT_EQ(moved.notice()->key, "switch." + rawValue(FailureReason::serviceUnavailable));
    EXPECT_EQ(moved.notice()->perform, SnackbarAction::retrySwitch);
    EXPECT_EQ(moved.notice()->action, "Try again");
    moved.dismissNotice();
    // Only the record of the failed move is cleared. The state compares equal to the one before,
    // so the connection and its start time are untouched.
    EXPECT_FALSE(up->switchFailure());
    EXPECT_EQ(up->connectionState(), connectedSinceOneHour());
}

// What a notice's action asks of the page: the picker, the plans or the desktop's settings.
TEST_F(ConnectScreenTest, NoticeActionsAskThePageForWhatOnlyItCanShow) {
    struct Case {
        FailureReason reason;
        int choose;
        int plans;
        QList<QUrl> links;
        bool dismissed;
    };
    // Only the first row leaves the failed state. Showing the plans or the settings keeps the
    // failure, and with it the notice, in place.
    const QList<Case> cases = {
        {FailureReason::locationUnavailable, 1, 0, {}, true},
        {FailureReason::freePoolFull, 0, 1, {}, false},
        {FailureReason::vpnPermissionDenied, 0, 0, {networkSettingsURL()}, false},
    };
    for (const Case& c : cases) {
        auto failing = AppModel::preview(ConnectionState::failed(c.reason));
        ConnectScreen screen(*failing, clock);
        QSignalSpy choose(&screen, &ConnectScreen::choosePlaceRequested);
        QSignalSpy plans(&screen, &ConnectScreen::plansRequested);
        QSignalSpy links(&screen, &ConnectScreen::linkRequested);
        // The requests are counted straight after the call, so they have to be sent during it and
        // not through a posted event.
        screen.performNotice();
        EXPECT_EQ(choose.count(), c.choose) << rawValue(c.reason).toStdString();
        EXPECT_EQ(plans.count(), c.plans) << rawValue(c.reason).toStdString();
        // Comparing the whole list checks the number of links as well as their addresses; a link
        // opened twice would fail.
        QList<QUrl> opened;
        for (const QList<QVariant>& arguments : links)
            opened.append(arguments.at(0).toUrl());
        EXPECT_EQ(opened, c.links) << rawValue(c.reason).toStdString();
        EXPECT_EQ(failing->connectionState().is<ConnectionState::Disconnected>(), c.dismissed)
            << rawValue(c.reason).toStdString();
    }
}

// "Check Again" is busy while its refresh runs; the screen may go meanwhile, and the refresh's end
// then touches nothing of it.
TEST_F(ConnectScreenTest, ARemedyIsBusyWhileItRunsAndEndsQuietlyWithoutItsScreen) {
    // All three have to go. With locations still on offer, a missing target alone would make the
    // screen ask for a place instead of reporting that there are none.
    model->setFetchedLocations({});
    model->setDedicatedIPs({});
    model->setTarget(std::nullopt);
    auto screen = std::make_unique<ConnectScreen>(*model, clock);
    ASSERT_EQ(model->connectBlocker(), ConnectBlocker::noLocations);
    ASSERT_TRUE(screen->notice());
    EXPECT_EQ(screen->notice()->perform, SnackbarAction::refresh);
    screen->performNotice();
    // This drain carries the busy state to the screen while the refresh is still under way.
    drainPostedEvents();
    ASSERT_TRUE(screen->notice());
    EXPECT_TRUE(screen->notice()->busy);
    EXPECT_EQ(screen->notice()->action, "Checking…");
    screen.reset();
    // No expectation follows because running the remaining events is the check itself: a callback
    // still holding the screen would reach into a destroyed object.
    drainPostedEvents();
}

TEST_F(ConnectScreenTest, TheButtonOpensThePickerWithoutATarget) {
    model->setTarget(std::nullopt);
    ConnectScreen screen(*model, clock);
    QSignalSpy choose(&screen, &ConnectScreen::choosePlaceRequested);
    EXPECT_EQ(screen.title(), "Choose where to connect");
    // The press must end at the picker: one request goes out and the model stays disconnected,
    // with no attempt started towards a place that isn't set.
    screen.connectAction();
    EXPECT_EQ(choose.count(), 1);
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());
}

TEST_F(ConnectScreenTest, TheFasterPlaceIsOfferedByNameAndGoesWhenDismissed) {
    ConnectScreen screen(*model, clock);
    EXPECT_FALSE(screen.fasterLocation());
    const Location faster = *model->location(QStringLiteral("de-fsn"));
    model->smartLocation().setFasterLocation(faster);
    drainPostedEvents();
    // The screen hands out the display name and not the location or its id, so the page can show
    // it as it is.
    EXPECT_EQ(screen.fasterLocation(), faster.displayName());
    screen.dismissFasterLocation();
    drainPostedEvents();
    EXPECT_FALSE(screen.fasterLocation());
}
