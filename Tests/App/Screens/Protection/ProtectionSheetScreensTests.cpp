// The screens of the why-blocked and report sheets and of the protection links' prompts, over the
// preview model, whose service refuses reports and knows no site.

#include "Screens/Protection/ProtectionLinkScreen.h"
#include "Screens/Protection/ReportSiteScreen.h"
#include "Screens/Protection/WhyBlockedScreen.h"

#include "Connection/ConnectionMachine.h"
#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Protection/ProtectionModel.h"

#include "TunnelCommandsSettled.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

namespace corvane {
namespace {

namespace D = ProtectionDecisions;
using Outcome = SiteCheckShown::Outcome;
// Drives three screens over a preview model and reads back what they would show. The two sheet
// screens answer through signals, so each of those tests sets up a QSignalSpy before the call and
// waits for the answer. The link screen is read directly after each change to the pending link or
// the connection, with no event loop turn between. The constant is the longest wait for one signal
// in milliseconds; it is used up only when no answer comes.
constexpr int kWaitMs = 10000;

// A connection that began ten minutes before the call, which is enough for pausing to be possible
// in the link tests.
ConnectionState connected() {
    return ConnectionState::connected(QDateTime::currentDateTimeUtc().addSecs(-600));
}

// Covers the label before, during and after a check, and that a call made during a check is
// dropped instead of queued.
TEST(WhyBlockedScreenTest, ChecksASiteOnceAtATimeAndSaysWhatTheAnswerWas) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    WhyBlockedScreen screen(model->protection(), model->preferences());
    EXPECT_EQ(screen.check().outcome, Outcome::none);
    EXPECT_EQ(screen.check().label, D::checkLabel(false));

    QSignalSpy checked(&screen, &WhyBlockedScreen::checked);
    screen.checkSite(QStringLiteral("notasite"));
    // The answer may arrive before checkSite returns. Then there is no running state to look at
    // and a second call would start a new check, so both are skipped; either way exactly one
    // answer is expected.
    if (checked.isEmpty()) {
        EXPECT_EQ(screen.check().label, D::checkLabel(true));
        screen.checkSite(QStringLiteral("another"));
        ASSERT_TRUE(checked.wait(kWaitMs));
    }
    // Runs events still queued, so that a second answer on its way would be counted below.
    QCoreApplication::processEvents();
    EXPECT_EQ(checked.count(), 1) << "a second check while one runs is none";
    EXPECT_EQ(screen.check().outcome, Outcome::failed);
    EXPECT_TRUE(screen.check().text.startsWith(QStringLiteral("Enter a site, like ")));
    EXPECT_FALSE(screen.check().checking);
}

TEST(WhyBlockedScreenTest, AReportAsSafeEndsInItsNoteAndTheOptInIsStored) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    // Set explicitly, so the opt-in shows whatever the preview's preference starts as.
    model->preferences().setShowRecentBlocks(false);
    WhyBlockedScreen screen(model->protection(), model->preferences());
    EXPECT_EQ(screen.recent().content, D::RecentContent::optIn);
    EXPECT_FALSE(screen.recent().refreshShown);

    QSignalSpy reported(&screen, &WhyBlockedScreen::reported);
    screen.reportSafe(QStringLiteral("new-shop.example"), BlockZone::nrd);
    // QSignalSpy::wait only sees signals emitted after it starts, so the count is looked at first;
    // otherwise an answer that came early would cost the full time-out and fail.
    ASSERT_TRUE(reported.count() > 0 || reported.wait(kWaitMs));
    ASSERT_TRUE(screen.note().has_value());
    EXPECT_FALSE(screen.note()->isEmpty());

    QSignalSpy optedIn(&screen, &WhyBlockedScreen::optedIn);
    screen.optIn(true);
    ASSERT_TRUE(optedIn.count() > 0 || optedIn.wait(kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->preferences().showRecentBlocks());
    EXPECT_TRUE(screen.recent().refreshShown);
    // What replaces the opt-in depends on how far the load has come, so the test only rules out
    // the opt-in itself.
    EXPECT_NE(screen.recent().content, D::RecentContent::optIn);
    EXPECT_TRUE(test::tunnelCommandsSettled(*model));
}

// The spy is in place before the blank text is sent. The single answer counted at the end
// therefore also shows that the blank text produced none.
TEST(ReportSiteScreenTest, SendsOnlyASiteAndShowsTheRefusal) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    ReportSiteScreen screen(model->protection(), ThreatReportKind::phishing, std::nullopt);
    QSignalSpy answered(&screen, &ReportSiteScreen::answered);
    screen.send(QStringLiteral(" \t"), QString());
    EXPECT_FALSE(screen.sending()) << "spaces are no site";

    screen.send(QStringLiteral("notasite"), QStringLiteral("a note"));
    // A refusal may already be in; the sending state can only be seen while the answer is still
    // due.
    if (answered.isEmpty()) {
        EXPECT_TRUE(screen.sending());
        ASSERT_TRUE(answered.wait(kWaitMs));
    }
    EXPECT_EQ(answered.count(), 1);
    EXPECT_FALSE(screen.sending());
    // A refusal ends the sending state without marking the report as sent, and the error carries
    // the sentence to show.
    EXPECT_FALSE(screen.sent());
    ASSERT_TRUE(screen.error().has_value());
    EXPECT_TRUE(screen.error()->startsWith(QStringLiteral("Enter a site, like ")));
}

// One pending link is followed through both forms of the prompt: blocked while disconnected, then
// a question once connected.
TEST(ProtectionLinkScreenTest, APauseLinkAsksOrSaysWhyNotAsTheConnectionGoes) {
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::ready);
    ProtectionModel& protection = model->protection();
    ProtectionLinkScreen screen(*model);
    EXPECT_EQ(screen.pausePrompt(), std::nullopt);

    protection.setPendingLink(ProtectionLink::pause(5));
    ASSERT_TRUE(screen.pausePrompt().has_value()) << "a link has its prompt at once";
    EXPECT_TRUE(screen.pausePrompt()->blocked);
    EXPECT_EQ(screen.pausePrompt()->message, *protection.pauseBlockedReason());
    // While the prompt is blocked, pausing leaves the link pending, which is what lets the same
    // link turn into a question after the connection is up.
    screen.pause();
    EXPECT_TRUE(protection.pendingLink().has_value()) << "a pause that can't be is no answer";

    // Only the connection changes here; the link isn't set again, so the new prompt comes from
    // working it out anew against the model's state.
    model->setMachine(ConnectionMachine(connected(), QDateTime::currentDateTimeUtc()));
    ASSERT_TRUE(screen.pausePrompt().has_value());
    EXPECT_FALSE(screen.pausePrompt()->blocked);
    EXPECT_EQ(screen.pausePrompt()->minutes, 5);
    screen.pause();
    EXPECT_FALSE(protection.pendingLink().has_value()) << "the link is used once";
    EXPECT_EQ(screen.pausePrompt(), std::nullopt);
    EXPECT_TRUE(test::tunnelCommandsSettled(*model));
}

// A report link fills report() and leaves the pause prompt empty. Each close call acts on its own
// kind of link, so closing the pause prompt must not use up a report link.
TEST(ProtectionLinkScreenTest, AReportLinkAsksForTheFormUntilItCloses) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    ProtectionModel& protection = model->protection();
    ProtectionLinkScreen screen(*model);
    protection.setPendingLink(ProtectionLink::report(QStringLiteral("new-shop.example"), BlockZone::nrd));
    EXPECT_EQ(screen.report(), (ProtectionLink::Report{QStringLiteral("new-shop.example"), BlockZone::nrd}));
    EXPECT_EQ(screen.pausePrompt(), std::nullopt);
    screen.closePausePrompt();
    EXPECT_TRUE(protection.pendingLink().has_value()) << "closing the other prompt leaves the link";
    screen.closeReport();
    EXPECT_FALSE(protection.pendingLink().has_value());
    EXPECT_EQ(screen.report(), std::nullopt);
}

} // namespace
} // namespace corvane
