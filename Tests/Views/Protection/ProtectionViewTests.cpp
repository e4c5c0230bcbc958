// The protection page, the why-blocked and report-site sheets, the link prompts and the About page:
// pictures, and click-throughs against the preview model.

#include "../Support/CensusMoments.h"
#include "../Support/Settle.h"
#include "../Support/WidgetSnapshot.h"
#include "AwaitTask.h"
#include "Gallery.h"
#include "ViewTestSupport.h"
#include "Views/WidgetCensus.h"
#include "WaitUntil.h"

#include "Views/Protection/BlockedSiteRow.h"
#include "Views/Protection/ProtectionLinkPrompts.h"
#include "Views/Protection/ReportSiteSheet.h"
#include "Views/Protection/WhyBlockedSheet.h"
#include "Views/Settings/AboutSettingsPage.h"
#include "Views/Settings/ProtectionSettingsPage.h"

#include "Billing/MacSheets.h"
#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Protection/ProtectionModel.h"
#include "Shell/AppUpdating.h"

#include "Bundle/Bundle.h"

#include "Kit/Controls/Button.h"
#include "Kit/Sheet/Confirm.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Text/Text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace corvane {
namespace {

using test::galleryShot;

// The longest a wait may last, in milliseconds; a wait that is answered returns at once, so a
// large value costs time only on failure.
constexpr int kWaitMs = 10000;

// Holds no state of its own: each test builds its own preview model, so what one changes cannot
// reach another.
class ProtectionViewTest : public test::ViewTest {};

using test::click;
using test::find;

// An updater whose found version the test sets.
class FakeUpdater : public QObject, public AppUpdating {
    Q_OBJECT
public:
    bool canCheckForUpdates() const override { return true; }
    std::optional<QString> readyVersion() const override { return ready; }
    // Only counts, so that a test can tell whether a click reached the updater.
    void checkForUpdates() override { ++checks; }
    // The version is set before the signal goes out, because a listener reads readyVersion() while
    // it handles the signal.
    void found(QString version) {
        ready = std::move(version);
        Q_EMIT readyVersionChanged();
    }
    std::optional<QString> ready;
    int checks = 0;

Q_SIGNALS:
    // A Q_OBJECT class declared in a .cpp file needs the moc include at the end of this file, or
    // its signals do not link.
    void readyVersionChanged();
};

// A connection that came up ten minutes ago.
ConnectionState connected() {
    return ConnectionState::connected(QDateTime::currentDateTimeUtc().addSecs(-600));
}

platform::Bundle bundle(bool serverLabel, bool betaFeed) {
    QJsonObject info{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.3")},
                     {QStringLiteral("CFBundleVersion"), QStringLiteral("41")}};
    if (serverLabel)
        info.insert(QStringLiteral("CorvaneVPNServerLabel"), QStringLiteral("Staging"));
    if (betaFeed)
        info.insert(QStringLiteral("CorvaneVPNBetaFeedURL"), QStringLiteral("https://example.com/beta.xml"));
    return platform::Bundle(info, QString());
}

// ---- pictures -------------------------------------------------------------------------------

TEST_F(ProtectionViewTest, Gallery) {
    // Most pictures below share this model, and what one block sets stays for the blocks after it,
    // so their order matters.
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    ProtectionModel& protection = model->protection();
    {
        ProtectionSettingsPage page(*model);
        galleryShot(QStringLiteral("Protection-settings"), &page, QSize(560, 760));
    }
    {
        auto signedOut =
            AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::signedOut, QString());
        // Taking away the user and the device as well leaves nothing to protect, so the page shows
        // its placeholder.
        signedOut->setUser(std::nullopt);
        signedOut->setDeviceID(std::nullopt);
        ProtectionSettingsPage page(*signedOut);
        galleryShot(QStringLiteral("Protection-settings-placeholder"), &page, QSize(560, 120));
    }
    {
        // Changes the shared model, so the picture of the page without a pause has to be taken
        // above.
        model->pauseStatus(12);
        ProtectionSettingsPage page(*model);
        galleryShot(QStringLiteral("Protection-settings-paused"), &page, QSize(560, 760));
    }
    {
        const platform::Bundle info = bundle(true, true);
        auto updater = std::make_shared<FakeUpdater>();
        model->setUpdater(updater);
        AboutSettingsPage page(*model, {}, info);
        galleryShot(QStringLiteral("About-settings"), &page, QSize(560, 560));
    }
    {
        WhyBlockedSheet sheet(model->protection(), model->preferences());
        galleryShot(QStringLiteral("Protection-whyBlocked-optIn"), &sheet);
    }
    // The rows cover a zone with a time, a zone alone, and neither. The optionals are spelled out
    // because the tuples in the list must share one type.
    for (const auto& [name, zone, at] :
         {std::tuple{QStringLiteral("threat"), std::optional(BlockZone::threat),
                     std::optional(QDateTime::currentDateTimeUtc().addSecs(-180))},
          std::tuple{QStringLiteral("nrd"), std::optional(BlockZone::nrd), std::optional<QDateTime>()},
          std::tuple{QStringLiteral("noZone"), std::optional<BlockZone>(), std::optional<QDateTime>()}}) {
        // A picture opens no menu and runs no action, so both arguments can be empty.
        BlockedSiteRow row({}, {});
        row.showSite(blockedSiteShown(name, QStringLiteral("login-secure-account-verify.example"), zone, at,
                                      QDateTime::currentDateTimeUtc()));
        galleryShot(QStringLiteral("Protection-blockedRow-") + name, &row, QSize(480, 58));
    }
    {
        ReportSiteSheet sheet(protection, ThreatReportKind::phishing, std::nullopt, QString(), {});
        galleryShot(QStringLiteral("Protection-report-phishing"), &sheet);
        // The second form starts with a site and its zone already known, where the first is blank.
        ReportSiteSheet safe(protection, ThreatReportKind::falsePositive, BlockZone::nrd,
                             QStringLiteral("new-shop.example"), {});
        galleryShot(QStringLiteral("Protection-report-safe"), &safe);
    }
}

// ---- the protection page -----------------------------------------------------------------------

TEST_F(ProtectionViewTest, ChoosingOffAsksAndTurnOffSavesOff) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    ProtectionModel& protection = model->protection();
    ProtectionSettingsPage page(*model);
    page.show();
    // The rest of the test compares against Standard, so a preview that started at another level
    // would make it meaningless.
    ASSERT_EQ(protection.level(), PhishingProtection::standard);

    auto* level = find<QComboBox>(&page, QStringLiteral("phishingLevel"));
    // Looked up by the stored value, so the test does not depend on the order of the entries.
    const int off = level->findData(int(PhishingProtection::off));
    level->setCurrentIndex(off);
    // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test
    // sends it by hand.
    Q_EMIT level->activated(off);
    EXPECT_EQ(protection.level(), PhishingProtection::standard) << "nothing changes before the answer";
    // The box goes back to the saved level while the question is open, so it does not show Off
    // before the user has agreed.
    EXPECT_EQ(level->currentData().toInt(), int(PhishingProtection::standard));
    auto* confirm = find<ConfirmSheet>(&page, QStringLiteral("confirmTurnOff"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->confirmation().message, ProtectionModel::turnOffWarning);

    click(find<QAbstractButton>(confirm, QStringLiteral("turnOff")));
    // The page saves as it does for any level.
    EXPECT_TRUE(page.savingLevel());
    // The change shows at once; the preview service refuses it, and the page tells why.
    EXPECT_TRUE(test::waitUntil(&protection, &ProtectionModel::messageChanged,
                                [&] { return protection.message().has_value(); }));
    // The message may arrive before the page ends its saving state, so that end has its own wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page.savingLevel(); }, kWaitMs));
    // Lets queued updates run before the line is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.messageLine()->isVisibleTo(&page));
    EXPECT_EQ(page.messageLine()->fullText(), *protection.message());
}

// The program polls the tunnel every second of a session: a minute of polls that find nothing new
// keeps every widget of the page, so an open level menu stays; counters that move keep them too;
// a status that says more than the counters shows in place, the menu kept.
TEST_F(ProtectionViewTest, TheSettingsOutlastTheStatusPolls) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    ProtectionSettingsPage page(*model);
    page.show();
    // One poll is taken before the snapshot, so that whatever the first status changes on the page
    // is not counted against the later ones.
    test::await(model->pollStatus());
    test::settle();
    ASSERT_NE(find<QComboBox>(&page, QStringLiteral("phishingLevel")), nullptr);
    const test::WidgetSnapshot beforePolls(&page);
    test::aMinuteOfStatus(*model);
    EXPECT_TRUE(beforePolls.unchanged()) << "a status poll remade the page";

    // A known status becomes the new baseline; the loop below then changes only its counters and
    // handshake time.
    TunnelStatus status{connected()};
    model->setTunnelStatus(status);
    test::settle();
    const test::WidgetSnapshot beforeCounters(&page);
    for (quint64 bytes : {1024ull, 4096ull}) {
        // The counters grow on each pass, from 1024 received and 512 sent to 4096 and 2048, so
        // neither update can be skipped as equal to the last.
        status.bytesReceived = bytes;
        status.bytesSent = bytes / 2;
        status.lastHandshake = QDateTime::currentDateTimeUtc();
        model->setTunnelStatus(status);
        test::settle();
    }
    EXPECT_TRUE(beforeCounters.unchanged()) << "new counters remade the page";

    // If the box were deleted, the QPointer would become null and the comparison below would fail,
    // even if a new box landed at the same address.
    const QPointer<QComboBox> level = find<QComboBox>(&page, QStringLiteral("phishingLevel"));
    // The line exists from the start and is merely hidden, so showing a pause needs no new widget.
    ASSERT_FALSE(find<QWidget>(&page, QStringLiteral("pausedLine"))->isVisibleTo(&page));
    // The same status object is used again, so the end of the pause is the one thing that is new
    // to the page.
    status.pausedUntil = QDateTime::currentDateTimeUtc().addSecs(600);
    model->setTunnelStatus(status);
    test::settle();
    EXPECT_TRUE(find<QWidget>(&page, QStringLiteral("pausedLine"))->isVisibleTo(&page));
    EXPECT_FALSE(find<QWidget>(&page, QStringLiteral("pauseProtection"))->isVisibleTo(&page));
    EXPECT_EQ(find<QComboBox>(&page, QStringLiteral("phishingLevel")), level.data());
    // Compared with the snapshot from before the counters moved, so it covers those updates and
    // the pause together.
    EXPECT_TRUE(beforeCounters.unchanged()) << "the pause remade the page";
}

TEST_F(ProtectionViewTest, PauseAsksFirstAndLeavingThePageClearsTheMessage) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    ProtectionModel& protection = model->protection();
    ProtectionSettingsPage page(*model);
    page.show();
    // Where pausing is blocked there is no question to test, so the test is skipped and gives the
    // model's reason.
    if (protection.pauseBlockedReason())
        GTEST_SKIP() << "the preview can't pause: " << protection.pauseBlockedReason()->toStdString();
    click(find<QWidget>(&page, QStringLiteral("pauseProtection")));
    auto* question = find<ConfirmSheet>(&page, QStringLiteral("confirmPause"));
    ASSERT_NE(question, nullptr);
    // The page's button asks about a pause of 15 minutes, and the wording comes from the model.
    EXPECT_EQ(question->confirmation().message, ProtectionModel::pauseQuestion(15));
    // Cancel must leave the model without a pause, not just close the question.
    click(find<QAbstractButton>(question, QStringLiteral("cancel")));
    EXPECT_FALSE(protection.pausedUntil().has_value());

    // Set directly, which stands for a failed pause without needing one to fail.
    protection.setMessage(QStringLiteral("Couldn't pause phishing protection. Try again."));
    EXPECT_TRUE(page.messageLine()->isVisibleTo(&page));
    // Hiding the page clears the message in the model itself, so an old failure is not there when
    // the page is shown again.
    page.hide();
    EXPECT_FALSE(protection.message().has_value());
}

TEST_F(ProtectionViewTest, PlaceholderWithoutDeviceProtection) {
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::signedOut, QString());
    model->setUser(std::nullopt);
    model->setDeviceID(std::nullopt);
    ProtectionSettingsPage page(*model);
    // The level box is built even here and only hidden, so find() returns it and its visibility
    // can be read.
    EXPECT_FALSE(find<QComboBox>(&page, QStringLiteral("phishingLevel"))->isVisibleTo(&page));
    bool found = false;
    // The sentence is searched for among the page's texts, and one match is enough.
    for (Text* text : page.findChildren<Text*>())
        found |= text->fullText() == QStringLiteral("Sign in to choose how this computer is protected.");
    EXPECT_TRUE(found);
}

// ---- the blocked-site row -----------------------------------------------------------------------

TEST_F(ProtectionViewTest, BlockedRowRunsItsActionsAndMenu) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    WhyBlockedScreen screen(model->protection(), model->preferences());
    QStringList reports;
    int pauses = 0;
    int standards = 0;
    int turnOffs = 0;
    // The row asks the screen what its menu holds for the zone, so the rules on what is offered
    // stay with the screen. The actions are positional: report, pause, return to Standard, turn
    // off.
    BlockedSiteRow row([&screen](const std::optional<BlockZone>& zone) { return screen.rowMenu(zone); },
                       {[&](const BlockedSiteShown& site) { reports.append(site.domain); }, [&] { ++pauses; },
                        [&] { ++standards; }, [&] { ++turnOffs; }});
    // The id differs from the domain, so the check below also shows that the report is given the
    // domain and not the id.
    row.showSite(blockedSiteShown(QStringLiteral("bad.example@1"), QStringLiteral("bad.example"),
                                  BlockZone::threat, std::nullopt, QDateTime::currentDateTimeUtc()));
    click(find<QWidget>(&row, QStringLiteral("reportAsSafe")));
    EXPECT_EQ(reports, QStringList{QStringLiteral("bad.example")});
    // Fills the menu without opening it, since an open menu would wait for input.
    row.rebuildMenu();
    // Each entry is triggered once, so a counter tells whether its entry was offered: 1 if it was,
    // 0 if not.
    for (QAction* action : row.menu()->actions())
        action->trigger();
    EXPECT_EQ(turnOffs, 1) << "a threat at Standard without a team can be turned off";
    EXPECT_EQ(standards, 0) << "Standard is what applies";
    // Whether a pause is offered depends on the preview's state, so the expected count is taken
    // from the model.
    EXPECT_EQ(pauses, model->protection().pauseBlockedReason() ? 0 : 1);
}

// ---- the why-blocked sheet ----------------------------------------------------------------------

TEST_F(ProtectionViewTest, WhyBlockedChecksASiteAndOpensTheReportFormOverItself) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    WhyBlockedSheet sheet(model->protection(), model->preferences());
    QSignalSpy dismissed(&sheet, &SheetContent::dismissRequested);
    sheet.resize(520, 700);
    sheet.show();

    auto* check = find<CorvaneVPNButton>(&sheet, QStringLiteral("checkSiteButton"));
    // Three spaces count as an empty field, so the button stays disabled although something was
    // typed.
    QTest::keyClicks(find<QLineEdit>(&sheet, QStringLiteral("checkSite")), QStringLiteral("   "));
    EXPECT_FALSE(check->isEnabled());
    // Return in a blank field still checks, and the model says what a site looks like.
    QSignalSpy checked(&sheet, &WhyBlockedSheet::checked);
    QTest::keyClick(find<QLineEdit>(&sheet, QStringLiteral("checkSite")), Qt::Key_Return);
    // The answer may come during the key press itself, and wait() would miss it, so the count is
    // read first.
    ASSERT_TRUE(checked.count() > 0 || checked.wait(kWaitMs));
    auto* outcome = find<Text>(&sheet, QStringLiteral("checkOutcome"));
    ASSERT_NE(outcome, nullptr);
    EXPECT_TRUE(outcome->fullText().startsWith(QStringLiteral("Enter a site, like ")));

    click(find<QWidget>(&sheet, QStringLiteral("reportPhishing")));
    QWidget* form = sheet.reportSheet();
    ASSERT_NE(form, nullptr);
    click(find<QWidget>(form, QStringLiteral("reportCancel")));
    // The pointer is null as soon as the form is cancelled, so a later call cannot reach the
    // closed form.
    EXPECT_EQ(sheet.reportSheet(), nullptr);
    EXPECT_EQ(dismissed.size(), 0) << "closing the form leaves the sheet";
    // The result of the earlier check is still there after the form has come and gone.
    EXPECT_NE(sheet.findChild<Text*>(QStringLiteral("checkOutcome")), nullptr);

    click(find<QWidget>(&sheet, QStringLiteral("whyBlockedDone")));
    // Done is the first thing in this test that asks to close the sheet, so the count goes from 0
    // to 1.
    EXPECT_EQ(dismissed.size(), 1);
}

// Return belongs to the field that has the focus, in the sheet and in the report form over it;
// elsewhere in the sheet it is Done.
TEST_F(ProtectionViewTest, WhyBlockedReturnActsOnTheFocusedField) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    WhyBlockedSheet sheet(model->protection(), model->preferences());
    QSignalSpy dismissed(&sheet, &SheetContent::dismissRequested);
    sheet.resize(520, 700);
    sheet.show();
    // A widget gets the keyboard focus only in the active window, and the focus decides here who
    // receives Return.
    QApplication::setActiveWindow(&sheet);
    auto* site = find<QLineEdit>(&sheet, QStringLiteral("checkSite"));
    site->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(site, QStringLiteral("example.com"));
    QSignalSpy checked(&sheet, &WhyBlockedSheet::checked);
    QTest::keyClick(site, Qt::Key_Return);
    // Checked before the wait below, because a stray Done would have closed the sheet during the
    // key press.
    EXPECT_EQ(dismissed.size(), 0) << "Return in the site field closed the sheet";
    ASSERT_TRUE(checked.count() > 0 || checked.wait(kWaitMs));

    click(find<QWidget>(&sheet, QStringLiteral("reportPhishing")));
    auto* form = qobject_cast<ReportSiteSheet*>(sheet.reportSheet());
    ASSERT_NE(form, nullptr);
    auto* reportSite = find<QLineEdit>(form, QStringLiteral("reportSite"));
    reportSite->setFocus(Qt::MouseFocusReason);
    // This text is refused as a site, so the form gets an answer and yet stays open for the next
    // steps.
    QTest::keyClicks(reportSite, QStringLiteral("notasite"));
    QSignalSpy answered(form, &ReportSiteSheet::answered);
    QTest::keyClick(reportSite, Qt::Key_Return);
    EXPECT_EQ(dismissed.size(), 0) << "Return in the report form closed the sheet";
    ASSERT_TRUE(answered.count() > 0 || answered.wait(kWaitMs)) << "Return in the report form sent nothing";
    EXPECT_EQ(sheet.reportSheet(), form);
    // With no field focused, Return goes to the form itself. Qt passes an unhandled key on to the
    // parent widget, so the form has to stop it before it reaches the sheet and acts as Done.
    reportSite->clearFocus();
    QTest::keyClick(form, Qt::Key_Return);
    EXPECT_EQ(dismissed.size(), 0) << "Return under the report form reached the sheet";

    click(find<QWidget>(form, QStringLiteral("reportCancel")));
    ASSERT_EQ(sheet.reportSheet(), nullptr);
    // Now the form is closed and the focus is on the sheet, outside its field, so the same key
    // does mean Done.
    sheet.setFocus();
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(dismissed.size(), 1);
}

TEST_F(ProtectionViewTest, WhyBlockedOptInStoresTheChoice) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    // Set explicitly, so that the sheet opens with its opt-in box whatever the default is.
    model->preferences().setShowRecentBlocks(false);
    WhyBlockedSheet sheet(model->protection(), model->preferences());
    sheet.show();
    EXPECT_FALSE(find<QWidget>(&sheet, QStringLiteral("refreshRecent"))->isVisibleTo(&sheet));
    QSignalSpy optedIn(&sheet, &WhyBlockedSheet::optedIn);
    click(find<QCheckBox>(&sheet, QStringLiteral("showRecentBlocks")));
    ASSERT_TRUE(optedIn.count() > 0 || optedIn.wait(kWaitMs));
    // The choice has to reach the stored preferences, not just the box on the sheet.
    EXPECT_TRUE(model->preferences().showRecentBlocks());
    // The sheet may update through a queued event, so the loop is run before its button is looked
    // for.
    QCoreApplication::processEvents();
    EXPECT_TRUE(find<QWidget>(&sheet, QStringLiteral("refreshRecent"))->isVisibleTo(&sheet));
}

// ---- the report-site sheet ----------------------------------------------------------------------

TEST_F(ProtectionViewTest, ReportSheetSendsAndShowsTheRefusal) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    int closed = 0;
    ReportSiteSheet sheet(model->protection(), ThreatReportKind::phishing, std::nullopt, QString(),
                          [&] { ++closed; });
    QSignalSpy dismissed(&sheet, &SheetContent::dismissRequested);
    sheet.show();
    auto* send = find<CorvaneVPNButton>(&sheet, QStringLiteral("sendReport"));
    auto* site = find<QLineEdit>(&sheet, QStringLiteral("reportSite"));
    // A space and a tab are blank too, so there is nothing to send yet.
    site->setText(QStringLiteral(" \t"));
    EXPECT_FALSE(send->isEnabled());
    // Typing adds to what is there, so the field now holds " \tnotasite" and the button is
    // enabled.
    QTest::keyClicks(site, QStringLiteral("notasite"));
    ASSERT_TRUE(send->isEnabled());
    QSignalSpy answered(&sheet, &ReportSiteSheet::answered);
    click(send);
    ASSERT_TRUE(answered.count() > 0 || answered.wait(kWaitMs));
    EXPECT_FALSE(sheet.sent());
    auto* error = find<Text>(&sheet, QStringLiteral("reportError"));
    EXPECT_TRUE(error->isVisibleTo(&sheet));
    EXPECT_TRUE(error->fullText().startsWith(QStringLiteral("Enter a site, like ")));
    // A refusal leaves the text as typed, blanks included, so the user can correct it in place.
    EXPECT_EQ(find<QLineEdit>(&sheet, QStringLiteral("reportSite"))->text(), QStringLiteral(" \tnotasite"));

    click(find<QWidget>(&sheet, QStringLiteral("reportCancel")));
    // Cancel runs the callback and asks for dismissal once each; an owner listening to both must
    // expect both.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dismissed.size(), 1);
}

// Return in the note sends as it does in the site field; Shift+Return starts a new line of the note.
TEST_F(ProtectionViewTest, ReportNoteSendsOnReturnAndBreaksLinesOnShiftReturn) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    ReportSiteSheet sheet(model->protection(), ThreatReportKind::phishing, std::nullopt,
                          QStringLiteral("notasite"), {});
    sheet.show();
    // The note takes the focus only in an active window.
    QApplication::setActiveWindow(&sheet);
    auto* note = find<QPlainTextEdit>(&sheet, QStringLiteral("reportNote"));
    note->setFocus(Qt::MouseFocusReason);
    QSignalSpy answered(&sheet, &ReportSiteSheet::answered);
    QTest::keyClicks(note, QStringLiteral("first"));
    QTest::keyClick(note, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(note, QStringLiteral("second"));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("first\nsecond"));
    // Shift+Return has broken the line without sending, so the next key press alone accounts for
    // the answer.
    EXPECT_EQ(answered.size(), 0);
    QTest::keyClick(note, Qt::Key_Return);
    ASSERT_TRUE(answered.count() > 0 || answered.wait(kWaitMs)) << "Return in the note sent nothing";
    // The plain Return was used up by sending and did not add a third line to the note.
    EXPECT_EQ(note->toPlainText(), QStringLiteral("first\nsecond"));
}

// ---- protection link prompts --------------------------------------------------------------------

TEST_F(ProtectionViewTest, PauseLinkWhileDisconnectedExplainsAndClears) {
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::ready);
    ProtectionModel& protection = model->protection();
    QWidget window;
    window.resize(700, 500);
    window.show();
    ProtectionLinkPrompts prompts(*model, &window);
    // The link alone opens the alert, and by the time the call returns the alert can be read.
    protection.setPendingLink(ProtectionLink::pause(5));
    ConfirmSheet* alert = prompts.pauseAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(protection.pauseBlockedReason().has_value());
    // When pausing is blocked, the alert gives the model's reason in place of the question.
    EXPECT_EQ(alert->confirmation().message, *protection.pauseBlockedReason());
    click(find<QAbstractButton>(alert, QStringLiteral("ok")));
    // The link must be cleared when the alert is closed, as a link left pending would still be
    // asking for an answer.
    EXPECT_FALSE(protection.pendingLink().has_value());
    EXPECT_FALSE(protection.pausedUntil().has_value());
}

TEST_F(ProtectionViewTest, AnOpenPauseAlertFollowsTheConnection) {
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::ready);
    ProtectionModel& protection = model->protection();
    QWidget window;
    window.resize(700, 500);
    window.show();
    ProtectionLinkPrompts prompts(*model, &window);
    protection.setPendingLink(ProtectionLink::pause(5));
    ASSERT_NE(prompts.pauseAlert(), nullptr);
    EXPECT_EQ(prompts.pauseAlert()->confirmation().title, QStringLiteral("Can't pause protection"));

    // The tunnel comes up while the alert is open: the question replaces the reason.
    model->setMachine(ConnectionMachine(connected(), QDateTime::currentDateTimeUtc()));
    // The prompts may redraw through a queued event, so it is run before the alert is read.
    QCoreApplication::processEvents();
    ASSERT_FALSE(protection.pauseBlockedReason().has_value()) << "the preview tunnel allows pausing";
    // Fetched again and not kept from before, since a change of question may replace the alert.
    ConfirmSheet* asking = prompts.pauseAlert();
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(asking->confirmation().title, QStringLiteral("Pause phishing protection?"));
    EXPECT_NE(find<QAbstractButton>(asking, QStringLiteral("pause")), nullptr);
    EXPECT_TRUE(protection.pendingLink().has_value()) << "redrawing keeps the link";

    // And back when it drops.
    model->setMachine(ConnectionMachine(ConnectionState::disconnected(), QDateTime::currentDateTimeUtc()));
    QCoreApplication::processEvents();
    // Asked for once more for the same reason: the pointer from the connected state may be out of
    // date.
    ASSERT_NE(prompts.pauseAlert(), nullptr);
    EXPECT_EQ(prompts.pauseAlert()->confirmation().title, QStringLiteral("Can't pause protection"));
    EXPECT_EQ(prompts.pauseAlert()->confirmation().message, *protection.pauseBlockedReason());
    click(find<QAbstractButton>(prompts.pauseAlert(), QStringLiteral("ok")));
    EXPECT_FALSE(protection.pendingLink().has_value());
    // The connection allowed a pause for a moment, but nobody agreed to one, so none may have
    // started.
    EXPECT_FALSE(protection.pausedUntil().has_value());
}

TEST_F(ProtectionViewTest, ReportLinkOpensTheUnblockRequestAndClosingClearsTheLink) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    ProtectionModel& protection = model->protection();
    QWidget window;
    window.resize(700, 600);
    window.show();
    ProtectionLinkPrompts prompts(*model, &window);
    // A report link carries the site and its zone, and the form takes both from it.
    protection.setPendingLink(ProtectionLink::report(QStringLiteral("new-shop.example"), BlockZone::nrd));
    QWidget* sheet = prompts.reportSheet();
    ASSERT_NE(sheet, nullptr);
    // The form is shown through the window's own sheet host, not as a window of its own.
    EXPECT_EQ(SheetHost::of(&window)->presentedContent(), sheet);
    EXPECT_EQ(find<QLineEdit>(sheet, QStringLiteral("reportSite"))->text(),
              QStringLiteral("new-shop.example"));
    // The title shows which kind of report the link opened: one that asks for a site to be
    // unblocked, not a phishing report.
    bool titled = false;
    for (Text* text : sheet->findChildren<Text*>())
        titled |= text->fullText() == QStringLiteral("Report as safe");
    EXPECT_TRUE(titled);
    click(find<QWidget>(sheet, QStringLiteral("reportCancel")));
    EXPECT_FALSE(protection.pendingLink().has_value());
}

// ---- widgets made once ----------------------------------------------------------------------------

// The sheets and prompts are made once and then only updated: checks of a site, a refused report, a
// minute of status polls, a switch of place and a sign-out and in make no widget.
TEST_F(ProtectionViewTest, WhyBlockedMakesNoWidgetAfterItsFirstBuild) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    WhyBlockedSheet sheet(model->protection(), model->preferences());
    sheet.resize(520, 700);
    sheet.show();
    // The first build must be over before the census starts, or its late widgets would be counted
    // as new.
    test::settle();
    WidgetCensus census;
    auto* site = find<QLineEdit>(&sheet, QStringLiteral("checkSite"));
    QSignalSpy checked(&sheet, &WhyBlockedSheet::checked);
    // Two different refused sites, so the outcome line has to be shown once and then changed.
    for (const QString& typed : {QStringLiteral("notasite"), QStringLiteral("stillnot")}) {
        site->clear();
        QTest::keyClicks(site, typed);
        // The spy keeps its signals from the first pass, so a test for more than 0 would pass at
        // once on the second. Comparing with the count before the key press waits for this pass's
        // answer.
        const qsizetype before = checked.size();
        QTest::keyClick(site, Qt::Key_Return);
        ASSERT_TRUE(checked.size() > before || checked.wait(kWaitMs));
        test::settle();
    }
    test::liveThroughAMinute(*model);
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

TEST_F(ProtectionViewTest, ReportSiteMakesNoWidgetAfterItsFirstBuild) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    ReportSiteSheet sheet(model->protection(), ThreatReportKind::phishing, std::nullopt,
                          QStringLiteral("notasite"), {});
    sheet.show();
    test::settle();
    WidgetCensus census;
    QSignalSpy answered(&sheet, &ReportSiteSheet::answered);
    // The site is refused, so the error has to appear in a widget that was already built.
    click(find<CorvaneVPNButton>(&sheet, QStringLiteral("sendReport")));
    ASSERT_TRUE(answered.count() > 0 || answered.wait(kWaitMs));
    test::liveThroughAMinute(*model);
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

TEST_F(ProtectionViewTest, AnOpenPauseAlertMakesNoWidgetWhileItsQuestionStays) {
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::ready);
    QWidget window;
    window.resize(700, 500);
    window.show();
    ProtectionLinkPrompts prompts(*model, &window);
    // The connection stays down afterwards, so the alert keeps the same question; a change of
    // question is covered by the test above and may build anew.
    model->protection().setPendingLink(ProtectionLink::pause(5));
    ASSERT_NE(prompts.pauseAlert(), nullptr);
    test::settle();
    WidgetCensus census;
    test::liveThroughAMinute(*model);
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
    // Without this, an alert that had closed would pass the census too.
    EXPECT_NE(prompts.pauseAlert(), nullptr);
}

// ---- the About page -----------------------------------------------------------------------------

TEST_F(ProtectionViewTest, AboutFollowsTheUpdaterAndTheBundle) {
    auto model = AppModel::preview(connected(), AppModel::Phase::ready);
    int opened = 0;
    {
        // The first page gets neither label nor beta feed and is destroyed before the updater is
        // set, so the two cases do not mix.
        const platform::Bundle info = bundle(false, false);
        std::optional<MacSheet> asked;
        AboutSettingsPage page(
            *model,
            [&](std::optional<MacSheet> sheet) {
                ++opened;
                // Keeps the sheet the page asked for, so the test can compare it as well as count
                // the request.
                asked = sheet;
            },
            info);
        EXPECT_FALSE(page.updateButton()->isVisibleTo(&page)) << "no updater, no update block";
        EXPECT_EQ(find<Text>(&page, QStringLiteral("versionLine"))->fullText(),
                  QStringLiteral("Version 2.3 (41)"));
        click(find<QWidget>(&page, QStringLiteral("helpAndSupport")));
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(asked, MacSheet::help());
    }
    const platform::Bundle info = bundle(true, true);
    auto updater = std::make_shared<FakeUpdater>();
    // Set before the page is built, so the page has its update button from the start.
    model->setUpdater(updater);
    AboutSettingsPage page(*model, {}, info);
    page.show();
    EXPECT_EQ(find<Text>(&page, QStringLiteral("versionLine"))->fullText(),
              QStringLiteral("Version 2.3 (41) · Staging"));
    EXPECT_TRUE(page.updateButton()->isVisibleTo(&page));
    EXPECT_EQ(page.updateButton()->text(), QStringLiteral("Check for Updates"));
    updater->found(QStringLiteral("2.4"));
    // The button's text changes during the signal, with no event loop turn between.
    EXPECT_EQ(page.updateButton()->text(), QStringLiteral("Install Version 2.4"));
    click(page.updateButton());
    // Installing goes through the same checkForUpdates call as looking for a version, so the count
    // rises here too.
    EXPECT_EQ(updater->checks, 1);
    auto* beta = find<QCheckBox>(&page, QStringLiteral("betaUpdates"));
    EXPECT_TRUE(beta->isVisibleTo(&page));
    // The old value is read first, so the check holds whichever way the preference starts.
    const bool wasBeta = model->preferences().betaUpdates();
    click(beta);
    EXPECT_EQ(model->preferences().betaUpdates(), !wasBeta);
}

} // namespace
} // namespace corvane

#include "ProtectionViewTests.moc"
