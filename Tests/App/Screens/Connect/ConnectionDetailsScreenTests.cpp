/*
 * Checks what the connection details screen shows, and which of its signals fire, as the model and
 * the clock move. The fixture sets up a connected preview model, a clock moved by hand and the
 * last tunnel status sent; a test builds its screen on these, changes one thing, drains the posted
 * events and then reads getters and signal counts. The draining matters: a check made before it
 * could read the screen as it was before the change.
 */
#include "Screens/Connect/ConnectionDetailsScreen.h"

#include "Model/AppModel.h"
#include "Model/PreviewData.h"
#include "ScreenMoments.h"
#include "Support/ManualClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

using namespace corvane;
using corvane::test::connectedSinceOneHour;
using corvane::test::drainPostedEvents;

namespace {

// The preview's connection, up for an hour, whose tunnel reports its exit and counters.
struct ConnectionDetailsScreenTest : ::testing::Test {
    ConnectionDetailsScreenTest() {
        // Cleared so that the exit address the tests read is the one in the tunnel's status.
        model->setExitCheck(std::nullopt);
        status.exitIP = QStringLiteral("203.0.113.7");
        status.bytesReceived = 1024;
        model->setTunnelStatus(status);
    }

    void setState(ConnectionState state) {
        // Puts a whole new machine in place, so a test reaches any state in one step, without a
        // connect or disconnect running first.
        model->setMachine(ConnectionMachine(std::move(state), PreviewData::now()));
        drainPostedEvents();
    }

    ManualClock clock{PreviewData::now()};
    std::unique_ptr<AppModel> model =
        AppModel::preview(connectedSinceOneHour(), AppModel::Phase::ready, QStringLiteral("mac-1"));
    // Kept between sends: a test changes one field and sends the rest as it was, which is how a
    // poll that moves one counter is made.
    TunnelStatus status{connectedSinceOneHour()};
};

} // namespace

TEST_F(ConnectionDetailsScreenTest, StatusPollsMoveOnlyTheCountersAndTheClockOnlyTheElapsedTime) {
    ConnectionDetailsScreen screen(*model, clock);
    EXPECT_EQ(screen.connectedFor(), "01:02:03");
    // The sent count was not set in the status, hence the zero.
    EXPECT_EQ(screen.traffic(), (TrafficShown{byteCountText(1024), byteCountText(0)}));
    EXPECT_EQ(screen.exitIP(), "203.0.113.7");
    ASSERT_TRUE(model->target());
    EXPECT_EQ(screen.location(), model->title(*model->target()));
    QSignalSpy traffic(&screen, &ConnectionDetailsScreen::trafficChanged);
    QSignalSpy elapsed(&screen, &ConnectionDetailsScreen::connectedForChanged);
    QSignalSpy exitIP(&screen, &ConnectionDetailsScreen::exitIPChanged);
    QSignalSpy location(&screen, &ConnectionDetailsScreen::locationChanged);
    QSignalSpy protection(&screen, &ConnectionDetailsScreen::protectionChanged);

    // From 1024, the first poll moves the count to 2048, the second repeats it and the third moves
    // it again: three polls, two announcements. Draining inside the loop lets each poll be
    // announced by itself.
    for (const quint64 received : {2048ull, 2048ull, 5ull * 1024 * 1024}) {
        status.bytesReceived = received;
        model->setTunnelStatus(status);
        drainPostedEvents();
    }
    EXPECT_EQ(screen.traffic()->received, byteCountText(5ull * 1024 * 1024));
    EXPECT_EQ(traffic.count(), 2) << "an equal count announces nothing";
    EXPECT_EQ(elapsed.count(), 0);

    clock.advance(std::chrono::seconds(1));
    drainPostedEvents();
    EXPECT_EQ(screen.connectedFor(), "01:02:04");
    EXPECT_EQ(elapsed.count(), 1);
    // Counts can't be negative, so a sum of zero means that none of the three fired.
    EXPECT_EQ(exitIP.count() + location.count() + protection.count(), 0);

    // A still picture's instant holds the time and needs no ticks.
    screen.setFixedNow(PreviewData::now());
    EXPECT_EQ(screen.connectedFor(), "01:02:03");
    EXPECT_EQ(clock.activeTimerCount(), 0);
    screen.setFixedNow(std::nullopt);

    status.exitIP = QStringLiteral("198.51.100.4");
    model->setTunnelStatus(status);
    model->setTarget(ConnectTarget::location(QStringLiteral("de-fsn")));
    drainPostedEvents();
    EXPECT_EQ(screen.exitIP(), "198.51.100.4");
    EXPECT_EQ(screen.location(), model->title(ConnectTarget::location(QStringLiteral("de-fsn"))));

    setState(ConnectionState::disconnected());
    EXPECT_FALSE(screen.connectedFor());
    EXPECT_EQ(clock.activeTimerCount(), 0) << "nothing ticks while down";
}

// The protection row tells what is saved for this computer, also when it was saved meanwhile.
TEST_F(ConnectionDetailsScreenTest, TheProtectionFollowsWhatIsSavedForThisComputer) {
    ConnectionDetailsScreen screen(*model, clock);
    ASSERT_EQ(screen.protection(), "Standard");
    for (const PhishingProtection level : {PhishingProtection::strict, PhishingProtection::off}) {
        Device device = *model->thisDevice();
        // The device is a copy; the screen learns of the new level through deviceUpdated, after it
        // was built.
        device.protection->phishingProtection = level;
        model->deviceUpdated(device);
        drainPostedEvents();
        EXPECT_EQ(screen.protection(), protectionValue(false, level));
    }
}

// "Disconnect" only ever disconnects: a tunnel that dropped meanwhile is not brought back up.
TEST_F(ConnectionDetailsScreenTest, DisconnectNeverStartsAConnectionAndClosesTheSheet) {
    ConnectionDetailsScreen screen(*model, clock);
    QSignalSpy closing(&screen, &ConnectionDetailsScreen::closeRequested);
    setState(ConnectionState::disconnected());
    screen.disconnect();
    drainPostedEvents();
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());
    // The sheet closes even when there was nothing to disconnect.
    EXPECT_EQ(closing.count(), 1);

    setState(connectedSinceOneHour());
    screen.disconnect();
    drainPostedEvents();
    // Asks just that the connection is no longer up, which leaves room for a state on the way
    // down.
    EXPECT_FALSE(model->connectionState().is<ConnectionState::Connected>());
    EXPECT_EQ(closing.count(), 2);
}
