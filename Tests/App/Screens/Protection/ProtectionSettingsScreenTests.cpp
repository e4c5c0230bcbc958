// The protection tab's screen over the preview model, whose service refuses protection changes:
// what it shows as the model moves, the turn-off question, a refused save and how long its
// sentence stays.

#include "Screens/Protection/ProtectionSettingsScreen.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Protection/ProtectionModel.h"
#include "Support/ManualClock.h"

#include "AwaitTask.h"
#include "TunnelCommandsSettled.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

namespace corvane {
namespace {

namespace D = ProtectionDecisions;
using test::waitUntil;

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

std::unique_ptr<AppModel> connectedModel() {
    return AppModel::preview(ConnectionState::connected(QDateTime::currentDateTimeUtc().addSecs(-600)),
                             AppModel::Phase::ready);
}

TEST(ProtectionSettingsScreenTest, FollowsTheModelAndAnnouncesOnlyAChange) {
    auto model = connectedModel();
    ProtectionSettingsScreen screen(*model);
    EXPECT_EQ(screen.placeholder(), std::nullopt);
    EXPECT_EQ(screen.level().level, PhishingProtection::standard);
    EXPECT_EQ(screen.level().offered, D::offeredLevels(std::nullopt));
    EXPECT_EQ(screen.level().caption, D::levelCaption(PhishingProtection::standard));
    EXPECT_TRUE(screen.adBlocker().shown);
    EXPECT_EQ(screen.showRecentBlocks(), model->preferences().showRecentBlocks());

    // The first poll brings what the tunnel allows; a minute more says nothing new.
    test::await(model->pollStatus());
    settle();
    QSignalSpy level(&screen, &ProtectionSettingsScreen::levelChanged);
    QSignalSpy pause(&screen, &ProtectionSettingsScreen::pauseChanged);
    for (int second = 0; second < 60; ++second) {
        test::await(model->pollStatus());
        settle();
    }
    EXPECT_EQ(level.count(), 0);
    EXPECT_EQ(pause.count(), 0);

    model->pauseStatus(12);
    settle();
    EXPECT_EQ(screen.pause().area, D::PauseArea::paused);
    EXPECT_EQ(screen.pause().pausedText,
              D::pausedText(*model->protection().pausedUntil(), QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(pause.count(), 1);

    model->preferences().setShowRecentBlocks(!model->preferences().showRecentBlocks());
    settle();
    EXPECT_EQ(screen.showRecentBlocks(), model->preferences().showRecentBlocks());

    // Signed out, this computer has no protection settings: one line says so.
    model->setUser(std::nullopt);
    model->setDeviceID(std::nullopt);
    settle();
    EXPECT_EQ(screen.placeholder(), D::placeholderText(false));
    EXPECT_TRUE(test::tunnelCommandsSettled(*model));
}

// "Off" asks first; the yes saves it like any level, and the service's refusal shows for six
// seconds of the screen's clock.
TEST(ProtectionSettingsScreenTest, TurningOffAsksThenSavesAndTheRefusalStaysSixSeconds) {
    auto model = connectedModel();
    ManualClock clock(QDateTime::currentDateTimeUtc());
    ProtectionSettingsScreen screen(*model, clock);
    ProtectionModel& protection = model->protection();
    QSignalSpy asked(&screen, &ProtectionSettingsScreen::turnOffAsked);
    screen.chooseLevel(PhishingProtection::off);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_FALSE(screen.savingLevel()) << "nothing is saved before the answer";
    screen.chooseLevel(PhishingProtection::standard);
    EXPECT_FALSE(screen.savingLevel()) << "the level in force is no change";

    QSignalSpy finished(&screen, &ProtectionSettingsScreen::saveFinished);
    screen.turnOff();
    EXPECT_TRUE(screen.savingLevel());
    EXPECT_FALSE(screen.level().enabled) << "the menu takes no choice while a level is saved";
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_TRUE(screen.level().enabled);
    ASSERT_TRUE(protection.message().has_value()) << "the preview service refuses the change";
    EXPECT_EQ(screen.message(), protection.message());

    clock.advance(std::chrono::seconds(ProtectionSettingsScreen::kMessageSeconds - 1));
    EXPECT_TRUE(screen.message().has_value());
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(screen.message(), std::nullopt);
    EXPECT_FALSE(protection.message().has_value());
    EXPECT_TRUE(test::tunnelCommandsSettled(*model));
}

TEST(ProtectionSettingsScreenTest, LeavingTheTabTakesItsSentenceAwayButNotAnother) {
    auto model = connectedModel();
    ProtectionModel& protection = model->protection();
    ProtectionSettingsScreen screen(*model);
    protection.setMessage(QStringLiteral("Couldn't pause phishing protection. Try again."));
    EXPECT_EQ(screen.message(), protection.message()) << "a sentence shows at once";
    screen.leave();
    EXPECT_FALSE(protection.message().has_value());
    EXPECT_EQ(screen.message(), std::nullopt);
}

// The ad blocker's save runs as the screen's work: it ends without the screen that started it.
TEST(ProtectionSettingsScreenTest, ASaveOutlivesItsScreen) {
    auto model = connectedModel();
    auto* screen = new ProtectionSettingsScreen(*model);
    screen->setAdFilter(!model->protection().adFilter());
    EXPECT_TRUE(screen->savingAdFilter());
    EXPECT_FALSE(screen->adBlocker().enabled);
    ASSERT_TRUE(model->protection().saving());
    delete screen;
    ASSERT_TRUE(waitUntil(&model->protection(), &ProtectionModel::savingChanged,
                          [&] { return !model->protection().saving(); }));
    EXPECT_TRUE(test::tunnelCommandsSettled(*model));
}

} // namespace
} // namespace corvane
