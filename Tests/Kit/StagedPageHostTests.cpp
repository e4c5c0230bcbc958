/*
 * Drives a host that changes its page in stages. A hidden host, or one rendering a still picture,
 * swaps inside setPage(), while a visible one makes, lays out and shows the new page over several
 * turns of the event loop. The tests give it factories that count their calls by name, then
 * deliver the posted events by hand so that each stage can be looked at alone. Replaced pages go
 * by deferred deletion, which has to be flushed separately before their pointers turn null.
 */
#include "ViewTestSupport.h"
#include "WaitUntil.h"

#include "Kit/Look/Environment.h"
#include "Kit/Page/StagedPageHost.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

class StagedPageHostTest : public ViewTest {
protected:
    // A page with a laid-out child, counting how often pages of that name are made.
    StagedPageHost::Make page(const QString& text) {
        // The name is captured by value but the counter through this, so the fixture must outlive
        // any use of the factory. No object name is set here; the tests can find pages by name
        // because the host gives it to them.
        return [this, text](QWidget* parent) {
            ++made[text];
            auto* widget = new QWidget(parent);
            auto* column = new QVBoxLayout(widget);
            column->addWidget(new QLabel(text, widget));
            return widget;
        };
    }

    // One turn of the loop for the host: the queued steps it had, not those they queue.
    static void turn() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    // Asks for this event type by name because processEvents(), called outside a running loop,
    // leaves objects passed to deleteLater() alive.
    static void deleteLetGo() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Waits for the name to match instead of counting turns, so the tests do not fix how many
    // turns the last stage takes.
    static bool arrives(StagedPageHost& host, const QString& name) {
        return corvane::test::waitUntil(&host, &StagedPageHost::pageShown,
                                        [&] { return host.page() && host.page()->objectName() == name; });
    }

    // The page is set before show(), while the host is hidden, so it is in place at once and a spy
    // attached afterwards does not count it.
    std::unique_ptr<StagedPageHost> shownHost(const QString& first) {
        auto host = std::make_unique<StagedPageHost>();
        host->resize(400, 300);
        host->setPage(first, page(first));
        host->show();
        return host;
    }

    // Reading a name that was never made inserts and returns 0, so a test can check it before the
    // factory runs.
    QMap<QString, int> made;
};

TEST_F(StagedPageHostTest, HiddenOrAsAStillPictureItSwapsAtOnce) {
    StagedPageHost hidden;
    hidden.setPage(QStringLiteral("a"), page(QStringLiteral("a")));
    QPointer<QWidget> first = hidden.page();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("a"));
    // Asking for the page already shown is a no-op: the factory is not called and the widget stays
    // the same.
    hidden.setPage(QStringLiteral("a"), page(QStringLiteral("a")));
    EXPECT_EQ(hidden.page(), first);
    EXPECT_EQ(made[QStringLiteral("a")], 1);

    hidden.setPage(QStringLiteral("b"), page(QStringLiteral("b")));
    EXPECT_EQ(hidden.page()->objectName(), QStringLiteral("b"));
    EXPECT_FALSE(hidden.isSwitching());
    deleteLetGo();
    EXPECT_EQ(first, nullptr);

    // Shown, but drawn as a still picture.
    auto still = shownHost(QStringLiteral("a"));
    // Being visible would normally mean a staged change; this flag makes the swap immediate, so a
    // picture never catches the old page.
    EnvironmentValues::setSnapshotRendering(still.get(), true);
    still->setPage(QStringLiteral("b"), page(QStringLiteral("b")));
    EXPECT_EQ(still->page()->objectName(), QStringLiteral("b"));
}

TEST_F(StagedPageHostTest, OnScreenTheNewPageIsMadeLaidOutAndShownInSeparateTurns) {
    auto host = shownHost(QStringLiteral("a"));
    QPointer<QWidget> old = host->page();
    QSignalSpy shown(host.get(), &StagedPageHost::pageShown);

    // The call only queues work: the factory has not run and page() still gives the old widget.
    host->setPage(QStringLiteral("b"), page(QStringLiteral("b")));
    EXPECT_TRUE(host->isSwitching());
    EXPECT_EQ(made[QStringLiteral("b")], 0);
    EXPECT_EQ(host->page(), old);

    // The first turn runs the factory. The new page is already a descendant of the host, but
    // hidden, and the old one stays current.
    turn();
    EXPECT_EQ(made[QStringLiteral("b")], 1);
    auto* incoming = host->findChild<QWidget*>(QStringLiteral("b"));
    ASSERT_NE(incoming, nullptr);
    EXPECT_FALSE(incoming->isVisible());
    EXPECT_EQ(host->page(), old);
    EXPECT_TRUE(old->isVisible());

    // The second turn gives it the host's size, 400 by 300, while it is still hidden, so the
    // layout work is done before it appears.
    turn();
    EXPECT_FALSE(incoming->isVisible());
    EXPECT_EQ(incoming->size(), host->size());

    ASSERT_TRUE(arrives(*host, QStringLiteral("b")));
    EXPECT_EQ(host->page(), incoming);
    EXPECT_TRUE(incoming->isVisible());
    EXPECT_EQ(incoming->geometry(), host->rect());
    EXPECT_FALSE(host->isSwitching());
    EXPECT_EQ(shown.count(), 1);
    // The old page goes once the turn that replaced it is over, not during it.
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->isVisible());
    deleteLetGo();
    EXPECT_EQ(old, nullptr);
}

TEST_F(StagedPageHostTest, ALaterPageSupersedesOneOnItsWayAndTheShownPageCancelsIt) {
    auto host = shownHost(QStringLiteral("a"));
    QPointer<QWidget> first = host->page();
    QSignalSpy shown(host.get(), &StagedPageHost::pageShown);

    host->setPage(QStringLiteral("b"), page(QStringLiteral("b")));
    turn();
    // A QPointer, since the test has to see this widget deleted; a raw pointer would dangle.
    QPointer<QWidget> dropped = host->findChild<QWidget*>(QStringLiteral("b"));
    ASSERT_NE(dropped, nullptr);
    // Asked again on its way: not made twice.
    host->setPage(QStringLiteral("b"), page(QStringLiteral("b")));
    host->setPage(QStringLiteral("c"), page(QStringLiteral("c")));
    ASSERT_TRUE(arrives(*host, QStringLiteral("c")));
    deleteLetGo();
    EXPECT_EQ(dropped, nullptr);
    EXPECT_EQ(made[QStringLiteral("b")], 1);
    // Only c is announced: a was up before the spy was attached and b never reached the screen.
    EXPECT_EQ(shown.count(), 1);

    // Back to the shown page while another is on its way: the shown one stays, nothing is made.
    QPointer<QWidget> c = host->page();
    host->setPage(QStringLiteral("d"), page(QStringLiteral("d")));
    turn();
    host->setPage(QStringLiteral("c"), page(QStringLiteral("c")));
    EXPECT_FALSE(host->isSwitching());
    // Gives any step still queued for d several turns to run, so a cancelled page that came back
    // would be noticed.
    for (int i = 0; i < 5; ++i)
        turn();
    deleteLetGo();
    EXPECT_EQ(host->page(), c);
    EXPECT_EQ(host->findChild<QWidget*>(QStringLiteral("d")), nullptr);
    EXPECT_EQ(made[QStringLiteral("c")], 1);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(first, nullptr);
}

TEST_F(StagedPageHostTest, APageDestroyedOnItsWayLeavesTheShownOneAndAllowsAnotherTry) {
    auto host = shownHost(QStringLiteral("a"));
    QWidget* first = host->page();
    host->setPage(QStringLiteral("b"), page(QStringLiteral("b")));
    turn();
    // Destroys the page between two stages, behind the host's back, so its next step finds the
    // widget gone.
    delete host->findChild<QWidget*>(QStringLiteral("b"));
    for (int i = 0; i < 3; ++i)
        turn();
    EXPECT_FALSE(host->isSwitching());
    EXPECT_EQ(host->page(), first);
    EXPECT_TRUE(first->isVisible());

    host->setPage(QStringLiteral("b"), page(QStringLiteral("b")));
    ASSERT_TRUE(arrives(*host, QStringLiteral("b")));
    // One for the destroyed page and one for the retry: a page lost on its way does not count as
    // already there.
    EXPECT_EQ(made[QStringLiteral("b")], 2);
}

TEST_F(StagedPageHostTest, AHostGoneWithAPageOnItsWayLeavesNothingBehind) {
    auto host = shownHost(QStringLiteral("a"));
    host->setPage(QStringLiteral("b"), page(QStringLiteral("b")));
    turn();
    QPointer<QWidget> incoming = host->findChild<QWidget*>(QStringLiteral("b"));
    ASSERT_NE(incoming, nullptr);
    // The incoming page is a descendant of the host, so Qt destroys it along with the host.
    host.reset();
    EXPECT_EQ(incoming, nullptr);
    // Its queued steps find no host.
    QCoreApplication::processEvents();
    deleteLetGo();
    EXPECT_EQ(made[QStringLiteral("b")], 1);
}

} // namespace
