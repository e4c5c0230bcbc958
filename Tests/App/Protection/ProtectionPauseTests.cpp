/*
 * Drives the model's pause and resume, first against the recording tunnel with a clock that moves
 * on command, then against the driver and extension of the tunnel tests. A pause turns minutes
 * into an end time, sends it to the tunnel and keeps it as requestedPause once the tunnel accepts.
 * A resume drops that end, even when the pause's answer is still to come. The plain text tests in
 * between need neither tunnel nor fixture.
 */
#include "ProtectionFixture.h"

#include "../Tunnel/DriverFixture.h"

#include <Defaults/Defaults.h>

namespace corvane::protectiontest {
namespace {

class ProtectionPause : public ProtectionFixture {
protected:
    ProtectionPause() {
        connectDevice();
        // The status is set after connectDevice, so this one stands when a test begins, and tests
        // can write through context.status without checking it first.
        TunnelStatus status;
        status.canPause = true;
        context.status = status;
    }
    // Builds the text the recording tunnel is expected to log. It counts from kNow, so it fits
    // only while the clock has not been advanced: 15 minutes give kNow plus 900 seconds.
    static QString pauseCall(qint64 minutes) {
        return QStringLiteral("pause ") + kNow.addSecs(minutes * 60).toString(Qt::ISODate);
    }
};

TEST_F(ProtectionPause, TheLengthIs15ForNoneAndAtMostAnHour) {
    const std::pair<qint64, qint64> cases[] = {{0, 15}, {-5, 15}, {61, 60}, {1, 1}, {30, 30}};
    for (const auto& [asked, sent] : cases) {
        SCOPED_TRACE(asked);
        tunnel.calls.clear();
        // Ends the pause of the previous case, so each length starts from an unpaused model. The
        // calls are cleared again afterwards to leave just the pause in the record.
        test::await(model->resume());
        tunnel.calls.clear();
        test::await(model->pause(asked));
        EXPECT_EQ(tunnel.calls, QStringList{pauseCall(sent)});
        EXPECT_EQ(model->requestedPause(), kNow.addSecs(sent * 60));
        EXPECT_EQ(model->pausedUntil(), kNow.addSecs(sent * 60));
    }
}

TEST_F(ProtectionPause, APausedComputerCanPauseAgainAndTheNewEndReplacesTheOld) {
    test::await(model->pause(5));
    clock.advance(std::chrono::minutes(1));
    context.status->canPause = false; // a running pause blocks nothing
    test::await(model->pause(10));
    EXPECT_EQ(tunnel.calls.size(), 2);
    // The new length counts from the moment of asking: one minute has passed and ten are asked
    // for, so the end is 11 minutes after kNow, not 15.
    EXPECT_EQ(model->requestedPause(), kNow.addSecs(11 * 60));
    EXPECT_EQ(model->message(), std::nullopt);
}

TEST_F(ProtectionPause, ABlockedPauseSendsNothingAndARefusedOneKeepsTheFormerEnd) {
    context.connected = false;
    test::await(model->pause(15));
    EXPECT_TRUE(tunnel.calls.isEmpty());
    EXPECT_EQ(model->message(), "Pausing works while CorvaneVPN is connected. Connect, then try again.");

    context.connected = true;
    test::await(model->pause(5));
    const auto former = model->requestedPause();
    // The expired end stays in requestedPause. That lets the refused attempt show that it neither
    // stores its own end nor clears the old one.
    clock.advance(std::chrono::minutes(6)); // that pause is over
    tunnel.pauseAccepted = false;
    test::await(model->pause(15));
    EXPECT_EQ(model->message(), "Couldn't pause phishing protection. Try again.");
    EXPECT_EQ(model->requestedPause(), former);
}

// The resume does not depend on the model's own record of a pause, so the message goes out even
// when that record is empty.
TEST_F(ProtectionPause, AResumeWithoutAPauseIsStillSent) {
    test::await(model->resume());
    EXPECT_EQ(tunnel.calls, QStringList{"resume"});
    EXPECT_EQ(model->requestedPause(), std::nullopt);
    EXPECT_EQ(model->message(), std::nullopt);
}

TEST_F(ProtectionPause, AResumeWhileThePauseAwaitsItsAnswerWins) {
    tunnel.holdPause = true;
    // launch starts the pause without waiting for it. The call is already recorded when launch
    // returns, while the answer is held back until releasePause.
    launch(model->pause(15));
    ASSERT_EQ(tunnel.calls, QStringList{pauseCall(15)});
    test::await(model->resume());
    tunnel.releasePause();
    // Lets the released pause run to its end. The tunnel accepts it, yet its late answer must not
    // bring back the end that the resume dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(tunnel.calls, (QStringList{pauseCall(15), "resume"}));
    EXPECT_EQ(model->requestedPause(), std::nullopt);
    EXPECT_FALSE(model->isPaused());

    // A pause sent after the resume counts again.
    tunnel.holdPause = false;
    test::await(model->pause(15));
    EXPECT_EQ(model->requestedPause(), kNow.addSecs(15 * 60));
}

TEST(ProtectionPauseTexts, TheQuestionAndTheCountdown) {
    EXPECT_EQ(
        ProtectionModel::pauseQuestion(15),
        "Pause phishing protection on this device for 15 minutes? Sites known for phishing and scams will "
        "load.");
    // The question repeats the number it is given and does not apply the 60-minute limit; that
    // happens in pause.
    EXPECT_EQ(ProtectionModel::pauseQuestion(90).contains(" 90 minutes?"), true);
    // Seconds are rounded up to whole minutes with a floor of one: 61 seconds show 2 min, and an
    // end 30 seconds in the past still shows 1 min.
    const std::pair<qint64, const char*> cases[] = {
        {61, "Resumes in 2 min"},    {60, "Resumes in 1 min"},  {90, "Resumes in 2 min"},
        {10, "Resumes in 1 min"},    {-30, "Resumes in 1 min"}, {900, "Resumes in 15 min"},
        {3600, "Resumes in 60 min"},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(ProtectionModel::resumeText(kNow.addSecs(seconds), kNow), text);
    }
}

// The pause and the resume as the development extension carries them out.
class ProtectionPauseOnTheExtension : public test::DriverFixture {};

TEST_F(ProtectionPauseOnTheExtension, APauseReachesTheTunnelAndAResumeEndsIt) {
    startExtension();
    test::await(m_driver->install());
    test::await(m_driver->start(config("n1", "198.51.100.1:51820"), ConnectTarget::location("de"), options(),
                                secrets()));
    ASSERT_TRUE(waitForStatus(platform::VPNStatus::connected));

    const QString suite = QStringLiteral("com.hollin.corvanevpn.protection-extension-tests");
    // The suite is removed before and after the test, so stored preferences neither come in from
    // an earlier run nor stay behind.
    platform::Defaults::removePersistentDomain(suite);
    Preferences preferences(platform::Defaults::suite(suite), ServerScope{});
    // The clock starts at the present time because it is handed to the model alone, not to the
    // driver. Whole seconds let the end compare equal after its trip through the extension.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    ManualClock clock(now);
    ProtectionModel model(static_cast<DevicesAPI*>(nullptr), m_driver.get(), &preferences,
                          QStringLiteral("com.hollin.corvanevpn.test"), clock);
    std::optional<TunnelStatus> status = test::await(m_driver->status());
    ASSERT_TRUE(status && status->canPause);
    // The lambda holds status by reference, so each new answer assigned below is what the model
    // sees at its next look.
    model.setContext([&status] {
        ProtectionModel::Context context;
        context.deviceID = QStringLiteral("device-1");
        context.connected = true;
        context.status = status;
        return context;
    });

    // 90 minutes are cut to 60 before sending, so the extension reports an end one hour after now.
    test::await(model.pause(90));
    const QDateTime end = now.addSecs(60 * 60);
    EXPECT_EQ(model.requestedPause(), end);
    status = test::await(m_driver->status());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->pausedUntil, end);
    EXPECT_EQ(model.pausedUntil(), end);

    test::await(model.resume());
    status = test::await(m_driver->status());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->pausedUntil, std::nullopt);
    EXPECT_EQ(model.requestedPause(), std::nullopt);
    EXPECT_FALSE(model.isPaused());
    // The filter leaves out the journal entries of installing and starting, and the order shows
    // the pause before the resume.
    EXPECT_EQ(m_extension->journal().filter("Protection"),
              (QStringList{"message pauseProtection", "message resumeProtection"}));
    platform::Defaults::removePersistentDomain(suite);
}

} // namespace
} // namespace corvane::protectiontest
