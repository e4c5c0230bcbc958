/*
 * Runs a whole widget host window against the app group: it shows the published status, turns a
 * click on a place row into a request, and changes only when a reload notification arrives. The
 * notification is posted by a separate peer process, so the test has to make sure that the
 * notification center is listening before it starts the peer.
 */
#include "../../Shared/AppGroupFixture.h"
#include "../WidgetStatuses.h"
#include "TestPeer.h"
#include "ViewTestSupport.h"

#include "WidgetHost.h"

#include "SharedStatusStore.h"
#include "WidgetRequestInbox.h"
#include "WidgetViews/PlaceRowButton.h"

#include "OwnNotifications.h"

#include "AwaitTask.h"
#include "CenterListening.h"
#include "DarwinNotifications/DarwinNotificationCenter.h"
#include "Kit/Text/Text.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

class WidgetHostTest : public AppGroupTest {};

// Finds the label anew on each call, so no pointer is kept across a reload. Without a label it
// gives an empty string, which fails the comparison instead of crashing.
QString shownWord(const HostWindow* window) {
    const auto* word = window->content()->findChild<Text*>(QStringLiteral("word"));
    return word ? word->fullText() : QString();
}

} // namespace

// The round trip as the application sees it: a click in the host leaves a request and announces
// it; a new status announced from another process is what the host shows next.
TEST_F(WidgetHostTest, ClickLeavesARequestAndAnAnnouncedStatusIsShown) {
    SharedStatusStore::write(statusOf(Kind::off));
    HostOptions options;
    options.widgets = {HostedWidget::medium};
    WidgetHost host(options);
    host.start();
    HostWindow* window = host.windows().constFirst();
    EXPECT_EQ(shownWord(window), "Not protected");

    OwnNotifications own;
    auto* row = window->findChild<QAbstractButton*>(QStringLiteral("place:dedicated:d2"));
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    ASSERT_TRUE(own.waitFor(WidgetRequestInbox::notification));
    EXPECT_EQ(corvane::test::await(WidgetRequestInbox::take(suite, QDateTime::currentDateTimeUtc())),
              WidgetRequest::connect(QStringLiteral("dedicated:d2")));

    // Nothing changes before the announcement: the host never reloads by itself.
    SharedStatus connected = statusOf(Kind::protected_);
    // The row marked as current follows the next place, and this one is d2, the row that was
    // clicked.
    connected.next = connected.places[3];
    SharedStatusStore::write(connected);
    suite->synchronize();
    EXPECT_EQ(shownWord(window), "Not protected");

    QSignalSpy posted(&platform::DarwinNotificationCenter::shared(),
                      &platform::DarwinNotificationCenter::posted);
    // A post made before the center is listening would be lost, and the loop below would then run
    // into its time limit.
    ASSERT_TRUE(listening(platform::DarwinNotificationCenter::shared()));
    runPeer({QStringLiteral("notify-post"), SharedStatusStore::reloadNotification});
    // Other notifications may arrive first, so the wait repeats until the reload is among them.
    // The 30 seconds apply to each wait, not to the loop as a whole.
    while (!posted.contains(QVariantList{SharedStatusStore::reloadNotification}))
        ASSERT_TRUE(posted.wait(30000));
    EXPECT_EQ(shownWord(window), "Protected");
    auto* current = window->findChild<PlaceRowButton*>(QStringLiteral("place:dedicated:d2"));
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->isCurrent());
}
