// The move prompt: its texts by plan, its picture, and moves clicked through against a fake
// mover, including a folder in ~/Applications that is not this application.

#include "Views/MoveToApplications/MoveToApplicationsDecisions.h"
#include "Views/MoveToApplications/MoveToApplicationsView.h"

#include "Bundle/Bundle.h"
#include "Gallery.h"
#include "Kit/Controls/Button.h"
#include "Kit/Text/Text.h"
#include "ViewTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvane {
namespace {

namespace D = MoveToApplicationsDecisions;
using Plan = AppMover::Plan;

// Checks the move prompt at three levels: the pure decisions on texts and on opening unasked, the
// check of a bundle's identity on real files, and the view itself. The view tests share a fixture
// whose mover answers from plain fields and counts its calls, so no application is copied or
// opened. A test sets the fields, clicks or shows the view, looks at the busy state, then lets the
// event loop run and looks at the outcome. What is checked before the events run is therefore part
// of the test.
TEST(MoveToApplicationsDecisions, TextsByPlanAndWhenTheInstalledCopyOpensOnItsOwn) {
    EXPECT_EQ(D::mainLabel(Plan::copy, false), QStringLiteral("Move to Applications"));
    EXPECT_EQ(D::mainLabel(Plan::replace, false), QStringLiteral("Move to Applications"));
    EXPECT_EQ(D::mainLabel(Plan::openInstalled, false), QStringLiteral("Open from Applications"));
    EXPECT_EQ(D::mainLabel(Plan::copy, true), QStringLiteral("Opening…"));
    EXPECT_TRUE(D::explanation(Plan::openInstalled).startsWith(QStringLiteral("CorvaneVPN is already")));
    EXPECT_EQ(D::explanation(Plan::copy), D::explanation(Plan::replace));

    struct Case {
        Plan plan;
        bool busy, snapshot, ours, opens;
    };
    // The first row is the only one that opens. Each later row changes one input of it: busy,
    // snapshot, not ours, then the two other plans, so a failing row points at the condition that
    // was ignored.
    const Case cases[] = {
        {Plan::openInstalled, false, false, true, true}, {Plan::openInstalled, true, false, true, false},
        {Plan::openInstalled, false, true, true, false}, {Plan::openInstalled, false, false, false, false},
        {Plan::copy, false, false, true, false},         {Plan::replace, false, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(D::opensOnItsOwn(c.plan, c.busy, c.snapshot, c.ours), c.opens)
            << int(c.plan) << c.busy << c.snapshot << c.ours;
}

TEST(MoveToApplicationsSafety, OnlyABundleNamingThisApplicationCountsAsOurs) {
    QTemporaryDir root;
    // The directory has to exist before the file can be opened in it. The file closes when the
    // lambda returns, so its text is written out before bundleIsOurs reads it.
    const auto bundleWith = [&](const QString& name, const QByteArray& info) {
        const QString path = root.filePath(name);
        QDir().mkpath(path);
        QFile file(path + QStringLiteral("/Info.json"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(info);
        return path;
    };
    const QString ours =
        bundleWith(QStringLiteral("ours"), R"({"CFBundleIdentifier": "com.hollin.corvanevpn"})");
    const QString other =
        bundleWith(QStringLiteral("other"), R"({"CFBundleIdentifier": "org.example.other"})");
    // An unreadable Info.json and, below, a path that was never created both count as not ours,
    // the answer that leaves a folder alone.
    const QString none = bundleWith(QStringLiteral("none"), "not json");
    EXPECT_TRUE(bundleIsOurs(ours, QStringLiteral("com.hollin.corvanevpn")));
    EXPECT_FALSE(bundleIsOurs(other, QStringLiteral("com.hollin.corvanevpn")));
    EXPECT_FALSE(bundleIsOurs(none, QStringLiteral("com.hollin.corvanevpn")));
    EXPECT_FALSE(
        bundleIsOurs(root.filePath(QStringLiteral("missing")), QStringLiteral("com.hollin.corvanevpn")));
}

class MovePrompt : public test::ViewTest {
protected:
    // What the mover answers when asked, apart from the plan a view is built with. A test sets the
    // two differently to see whether the view asks again.
    Plan plan = Plan::copy;
    bool exists = false;
    bool ours = true;
    bool fails = false;
    int moves = 0;
    int reveals = 0;
    int quits = 0;

    QCoro::Task<void> fakeMove() {
        // Counted before the throw, so a failed attempt counts as a move too.
        ++moves;
        if (fails)
            throw AppMover::MoveError(AppMover::MoveError::Kind::copyFailed, "read-only");
        // Makes this a coroutine, so the error above is kept in the task and reaches whoever
        // awaits it.
        co_return;
    }
    Mover mover() {
        Mover made;
        // The lambdas read the fixture's fields at each call, so a test can change the outcome
        // after the view is built.
        made.plan = [this] { return plan; };
        made.installedCopyExists = [this] { return exists; };
        made.installedCopyIsOurs = [this] { return ours; };
        made.moveToApplications = [this](const AppMover::Progress&) { return fakeMove(); };
        made.revealInFileManager = [this] { ++reveals; };
        return made;
    }
    std::unique_ptr<MoveToApplicationsView> prompt(Plan built) {
        return std::make_unique<MoveToApplicationsView>(built, mover(), [this] { ++quits; });
    }
    static CorvaneVPNButton* button(QWidget* view, const char* name) {
        return view->findChild<CorvaneVPNButton*>(QString::fromLatin1(name));
    }
};

TEST_F(MovePrompt, Pictures) {
    test::galleryShot(QStringLiteral("move-to-applications"), prompt(Plan::copy).get(), QSize(880, 600));
    test::galleryShot(QStringLiteral("move-to-applications-open-installed"),
                      prompt(Plan::openInstalled).get(), QSize(880, 600));
    auto failed = prompt(Plan::copy);
    fails = true;
    button(failed.get(), "move")->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(failed->moveFailed());
    test::galleryShot(QStringLiteral("move-to-applications-failed"), failed.get(), QSize(880, 600));
}

TEST_F(MovePrompt, AFailedMoveShowsTheWayByHandAndTheNextAttemptHidesIt) {
    auto view = prompt(Plan::copy);
    view->show();
    fails = true;
    button(view.get(), "move")->click();
    // Checked before the events run, while the attempt is still under way: the move button is
    // locked, but quitting still works.
    EXPECT_EQ(button(view.get(), "move")->text(), QStringLiteral("Opening…"));
    EXPECT_FALSE(button(view.get(), "move")->isEnabled());
    button(view.get(), "quit")->click();
    EXPECT_EQ(quits, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(reveals, 1);
    EXPECT_TRUE(view->findChild<Text*>(QStringLiteral("failure"))->isVisible());
    EXPECT_TRUE(button(view.get(), "move")->isEnabled());

    fails = false;
    button(view.get(), "move")->click();
    // The old failure goes when the new attempt starts, not when it succeeds.
    EXPECT_FALSE(view->findChild<Text*>(QStringLiteral("failure"))->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(moves, 2);
}

TEST_F(MovePrompt, AnEqualOrNewerInstalledCopyOpensAsSoonAsThePromptShows) {
    plan = Plan::openInstalled;
    exists = true;
    // Built for a copy while the mover already answers openInstalled: showing the view takes up
    // the new plan and starts the one move without a click.
    auto view = prompt(Plan::copy);
    view->show();
    EXPECT_EQ(view->plan(), Plan::openInstalled);
    EXPECT_TRUE(view->busy());
    EXPECT_EQ(button(view.get(), "move")->text(), QStringLiteral("Opening…"));
    QCoreApplication::processEvents();
    EXPECT_EQ(moves, 1);
}

TEST_F(MovePrompt, AFolderOfTheSameNameThatIsNotOursIsNeverOpenedOrReplaced) {
    plan = Plan::openInstalled;
    exists = true;
    ours = false;
    auto view = prompt(Plan::openInstalled);
    view->show();
    // Gives a move that was wrongly queued the chance to run, so that the zero below means
    // something.
    QCoreApplication::processEvents();
    EXPECT_EQ(moves, 0);
    EXPECT_FALSE(view->busy());

    // A click is held to the same rule as opening unasked: the mover is not called, and the
    // refusal shows as a failed move with the file manager opened.
    plan = Plan::replace;
    button(view.get(), "move")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(moves, 0);
    EXPECT_TRUE(view->moveFailed());
    EXPECT_EQ(reveals, 1);
}

TEST_F(MovePrompt, AStillPictureNeverReplansOrMoves) {
    plan = Plan::openInstalled;
    exists = true;
    auto view = prompt(Plan::copy);
    test::galleryShot(QStringLiteral("move-to-applications-snapshot"), view.get(), QSize(880, 600));
    // The same answers make a shown prompt replan and move; after a picture the plan stays copy
    // and nothing has been queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(view->plan(), Plan::copy);
}

} // namespace
} // namespace corvane
