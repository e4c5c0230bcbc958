// What the protection views show, decided without widgets.

#include "Screens/Protection/ProtectionDecisions.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

namespace D = ProtectionDecisions;
using L = PhishingProtection;

// Feeds plain values to the functions of ProtectionDecisions and compares the text, enum or struct
// that comes back, so no model, widget or event loop takes part. Each test covers one view: the
// level menu, the page, a blocked site's row, the sheets, the link prompt and the about page.
// Functions that depend on time take the current moment as an argument. The helper here builds a
// demand by the team "Acme" with the given lowest level; the level tests and the row menu table
// share it.
ProtectionEnforcement team(L level) {
    return {QStringLiteral("t1"), QStringLiteral("Acme"), level};
}

// The levels rank off, standard, strict, and a team's demand cuts the list from below: a minimum
// of standard leaves standard and strict, a minimum of strict leaves strict alone.
TEST(ProtectionLevels, MenuCaptionsAndTeamMinimum) {
    EXPECT_EQ(D::offeredLevels(std::nullopt), (QList<L>{L::off, L::standard, L::strict}));
    EXPECT_EQ(D::offeredLevels(team(L::standard)), (QList<L>{L::standard, L::strict}));
    EXPECT_EQ(D::offeredLevels(team(L::strict)), (QList<L>{L::strict}));
    // A minimum of off removes nothing, so the list equals the one without a team, yet the
    // "Required by" sentence is still made for it below.
    EXPECT_EQ(D::offeredLevels(team(L::off)), (QList<L>{L::off, L::standard, L::strict}));
    EXPECT_EQ(D::requiredByText(team(L::strict)), QStringLiteral("Required by Acme: at least Strict."));
    EXPECT_EQ(D::requiredByText(team(L::off)), QStringLiteral("Required by Acme: at least Off."));
    EXPECT_EQ(D::levelCaption(L::standard), QStringLiteral("Blocks known phishing, scam and malware sites."));
}

// The first argument is the level picked, the second the level in force. Order matters: off picked
// over standard asks first, while standard picked over off is saved straight away.
TEST(ProtectionLevels, ChoosingOffAsksFirstAndTheSameLevelDoesNothing) {
    EXPECT_EQ(D::levelChoice(L::standard, L::standard), D::LevelChoice::nothing);
    EXPECT_EQ(D::levelChoice(L::off, L::standard), D::LevelChoice::confirmOff);
    EXPECT_EQ(D::levelChoice(L::strict, L::standard), D::LevelChoice::save);
    EXPECT_EQ(D::levelChoice(L::standard, L::off), D::LevelChoice::save);
}

// An end time for the pause outranks a reason why pausing is impossible. Without an end time, a
// reason leaves the area empty, and only when both are missing does the button appear.
TEST(ProtectionPage, PlaceholderAndPauseArea) {
    EXPECT_EQ(D::placeholderText(false), QStringLiteral("Sign in to choose how this computer is protected."));
    EXPECT_EQ(D::placeholderText(true), QStringLiteral("Loading this computer's settings…"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(D::pauseArea(now, QStringLiteral("reason")), D::PauseArea::paused);
    EXPECT_EQ(D::pauseArea(std::nullopt, QStringLiteral("reason")), D::PauseArea::nothing);
    EXPECT_EQ(D::pauseArea(std::nullopt, std::nullopt), D::PauseArea::pauseButton);
    // Only the opening words are compared, so the part of the text that follows them is free to
    // vary with the time.
    EXPECT_TRUE(D::pausedText(now.addSecs(30), now).startsWith(QStringLiteral("Protection paused. ")));
}

TEST(BlockedSiteRow, CaptionAndIcon) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // With neither a zone nor a time there is nothing to say. QString() compares equal to an empty
    // string, so null and empty results both pass.
    EXPECT_EQ(D::blockedCaption(std::nullopt, std::nullopt, now), QString());
    EXPECT_EQ(D::blockedCaption(BlockZone::threat, std::nullopt, now),
              QStringLiteral("Known phishing, scam or malware site"));
    // A zone and a time are joined by " · ", here for a block two minutes before now. Only the
    // part up to the separator is fixed.
    EXPECT_TRUE(D::blockedCaption(BlockZone::nrd, now.addSecs(-120), now)
                    .startsWith(QStringLiteral("Newly registered site (Strict) · ")));
    EXPECT_EQ(D::blockedIcon(BlockZone::nrd), (D::RowIcon{QStringLiteral("sparkles"), true}));
    // A block without a known zone still gets an icon, so the row never depends on the zone being
    // there.
    EXPECT_EQ(D::blockedIcon(std::nullopt),
              (D::RowIcon{QStringLiteral("exclamationmark.shield.fill"), false}));
}

// Each row of the table gives the block's zone, the level in force, the team's demand and the
// reason pausing is refused, then the menu expected from them.
TEST(BlockedSiteRow, MenuOffersWhatMakesSenseNow) {
    const std::optional<QString> blocked =
        QStringLiteral("Phishing protection is already off on this device.");
    const struct {
        const char* name;
        std::optional<BlockZone> zone;
        L level;
        std::optional<ProtectionEnforcement> applied;
        std::optional<QString> reason;
        // The three flags are given by position. The first is false just in the rows with a
        // reason. The second is true only for nrd at strict with no team demand, the third only
        // for a threat at standard with no team demand. A team minimum equal to the current level
        // clears those last two, since going lower is then not allowed.
        D::RowMenu menu;
    } cases[] = {
        {"threat at standard",
         BlockZone::threat,
         L::standard,
         std::nullopt,
         std::nullopt,
         {true, false, true}},
        {"nrd at strict", BlockZone::nrd, L::strict, std::nullopt, std::nullopt, {true, true, false}},
        {"nrd, team demands strict",
         BlockZone::nrd,
         L::strict,
         team(L::strict),
         std::nullopt,
         {true, false, false}},
        {"threat, team demands standard",
         BlockZone::threat,
         L::standard,
         team(L::standard),
         std::nullopt,
         {true, false, false}},
        {"threat, already off", BlockZone::threat, L::off, std::nullopt, blocked, {false, false, false}},
        {"no zone", std::nullopt, L::strict, std::nullopt, std::nullopt, {true, false, false}},
        {"nrd at standard", BlockZone::nrd, L::standard, std::nullopt, blocked, {false, false, false}},
    };
    // The row's name is added to the failure message, and EXPECT lets the loop go on, so one run
    // reports every row that differs.
    for (const auto& c : cases)
        EXPECT_EQ(D::blockedRowMenu(c.zone, c.level, c.applied, c.reason), c.menu) << c.name;
}

// The four flags are, in order: opted in, loading, has entries, has an error. Opting in is checked
// first: without it the other three, all true here, change nothing.
TEST(WhyBlockedSheet, RecentContentAndCheckButton) {
    using R = D::RecentContent;
    EXPECT_EQ(D::recentContent(false, true, true, true), R::optIn);
    // The spinner needs a load with no entries to show; with entries present the same load leaves
    // the list in place.
    EXPECT_EQ(D::recentContent(true, true, false, false), R::spinner);
    EXPECT_EQ(D::recentContent(true, true, true, false), R::list) << "entries stay while a load runs";
    EXPECT_EQ(D::recentContent(true, false, true, true), R::error) << "an error hides the entries";
    // Opted in, idle, no entries and no error: the area stays empty.
    EXPECT_EQ(D::recentContent(true, false, false, false), R::nothing);
    // The button needs some text other than spaces and tabs, and no check already running. Blanks
    // around a real site, as in the last case, don't disable it.
    EXPECT_FALSE(D::canCheck(QStringLiteral("  \t "), false));
    EXPECT_FALSE(D::canCheck(QStringLiteral("example.com"), true));
    EXPECT_TRUE(D::canCheck(QStringLiteral(" example.com "), false));
    EXPECT_EQ(D::checkLabel(true), QStringLiteral("Checking…"));
    EXPECT_EQ(D::reportedNote(QStringLiteral("a.com")), QStringLiteral("Thanks. We'll review a.com."));
}

// The send button follows the same two conditions as the check button: text left after trimming,
// and nothing being sent. A lone newline counts as text because trimming stops at spaces and tabs.
TEST(ReportSiteSheet, TitlesAndSendButton) {
    EXPECT_EQ(D::reportTitle(ThreatReportKind::phishing), QStringLiteral("Report a phishing site"));
    EXPECT_EQ(D::reportTitle(ThreatReportKind::falsePositive), QStringLiteral("Report as safe"));
    EXPECT_FALSE(D::canSend(QStringLiteral(" \t"), false));
    EXPECT_TRUE(D::canSend(QStringLiteral("\n"), false)) << "only spaces and tabs are trimmed";
    EXPECT_FALSE(D::canSend(QStringLiteral("a.com"), true));
    EXPECT_EQ(D::sendLabel(true), QStringLiteral("Sending…"));
}

// No link and a report link both give no prompt; only a pause link does. The second argument then
// picks the form: without a reason it asks, with one it refuses.
TEST(ProtectionLinkPrompts, PauseLinkAsksOrSaysWhyNot) {
    EXPECT_EQ(D::pausePrompt(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(D::pausePrompt(ProtectionLink::report(QStringLiteral("a.com")), std::nullopt), std::nullopt);
    const auto ask = D::pausePrompt(ProtectionLink::pause(5), std::nullopt);
    // Stops the test here if there is no prompt, because the lines below dereference it.
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->title, QStringLiteral("Pause phishing protection?"));
    // Compared with the model's own question rather than a copied sentence, so the prompt and the
    // model must agree on the wording for 5 minutes.
    EXPECT_EQ(ask->message, ProtectionModel::pauseQuestion(5));
    EXPECT_FALSE(ask->blocked);
    EXPECT_EQ(ask->minutes, 5);
    const QString reason =
        QStringLiteral("Pausing works while CorvaneVPN is connected. Connect, then try again.");
    // The same link with a reason: the title changes, the reason itself becomes the message and
    // the prompt is marked blocked.
    const auto refused = D::pausePrompt(ProtectionLink::pause(5), reason);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->title, QStringLiteral("Can't pause protection"));
    EXPECT_EQ(refused->message, reason);
    EXPECT_TRUE(refused->blocked);
}

// The second argument of the version line is an optional label, added after " · " when present.
// The update button names a version only when one is given.
TEST(AboutPage, VersionUpdateAndCopyright) {
    EXPECT_EQ(D::versionLine(QStringLiteral("2.3 (41)"), std::nullopt), QStringLiteral("Version 2.3 (41)"));
    EXPECT_EQ(D::versionLine(QStringLiteral("2.3 (41)"), QStringLiteral("Staging")),
              QStringLiteral("Version 2.3 (41) · Staging"));
    EXPECT_EQ(D::updateButtonTitle(std::nullopt), QStringLiteral("Check for Updates"));
    EXPECT_EQ(D::updateButtonTitle(QStringLiteral("2.4")), QStringLiteral("Install Version 2.4"));
    EXPECT_EQ(D::copyrightLine(QStringLiteral("© 2026 Someone")), QStringLiteral("© 2026 Someone"));
    EXPECT_FALSE(D::copyrightLine(std::nullopt).isEmpty());
}

} // namespace
} // namespace corvane
