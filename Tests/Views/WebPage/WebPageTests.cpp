/*
 * Checks where an opened address ends up, in a page window or on the desktop, and how a page
 * window lives and follows its loads. While a `DesktopCapture` exists it takes over http, https
 * and mailto, so what would reach the browser is recorded instead. Windows from
 * `WebPageWindow::open` are shared by address and deleted some time after they close, so tests
 * that close one also send the pending deletions. Loads are played by calling the view's
 * `loadStarted` and `loadFinished` directly.
 */
#include "Kit/Compose/StateContainer.h"
#include "Links/Links.h"
#include "Model/AppModel.h"
#include "Views/WebPage/OpenInBrowser.h"
#include "Views/WebPage/OpensPagesInApp.h"
#include "Views/WebPage/WebPageWindow.h"
#include "Views/WebPage/WebView.h"

#include "AwaitTask.h"
#include "DesktopCapture.h"
#include "Views/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QWidget>

namespace corvane {
namespace {

using test::DesktopCapture;

using WebPageTest = test::ViewTest;

// The callback stands where a window would open, so the two lists together show that each address
// went to exactly one place. Addresses arrive unchanged: `/privacy/` keeps its closing slash.
TEST_F(WebPageTest, TheRouterOpensInAppPagesInAWindowAndLeavesEverythingElseToTheDesktop) {
    DesktopCapture desktop;
    QList<QUrl> pages;
    const URLOpener router = opensPagesInApp([&](const QUrl& url) { pages.append(url); });
    router(Links::website(QStringLiteral("/terms")));
    router(Links::website(QStringLiteral("/privacy/")));
    router(Links::website(QStringLiteral("/pricing")));
    router(QUrl(QStringLiteral("https://elsewhere.test/terms")));
    EXPECT_EQ(pages, (QList<QUrl>{Links::website(QStringLiteral("/terms")),
                                  Links::website(QStringLiteral("/privacy/"))}));
    EXPECT_EQ(desktop.opened, (QList<QUrl>{Links::website(QStringLiteral("/pricing")),
                                           QUrl(QStringLiteral("https://elsewhere.test/terms"))}));
}

TEST_F(WebPageTest, InstalledRouterReceivesTheViewsLinksUntilTheOldOpenerIsBack) {
    DesktopCapture desktop;
    // Installing returns the opener that was there before. It is put back before the result is
    // checked, because the opener is shared and would otherwise stay in force for later tests.
    const URLOpener previous = installOpensPagesInApp();
    openURL(QUrl(QStringLiteral("https://elsewhere.test/")));
    setURLOpener(previous);
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://elsewhere.test/"))});
}

TEST_F(WebPageTest, OpenInBrowserHandsTheAddressToTheDesktopWhenNobodyIsSignedIn) {
    DesktopCapture desktop;
    auto model = AppModel::preview();
    const QUrl url = Links::dashboard(QStringLiteral("/billing"));
    EXPECT_TRUE(test::await(openInBrowser(url, *model)));
    EXPECT_EQ(desktop.opened, QList<QUrl>{url});
}

// A page's window belongs to no other window: one still open when the application quits goes
// with it, and one closed before is gone already.
TEST_F(WebPageTest, APageWindowStillOpenAtQuitIsDeleted) {
    // A `QPointer` becomes null when its window is deleted, which lets the test tell a deleted
    // window from one that is merely closed.
    QPointer<WebPageWindow> open = WebPageWindow::open(QUrl(QStringLiteral("https://corvanevpn.com/terms")));
    QPointer<WebPageWindow> closed =
        WebPageWindow::open(QUrl(QStringLiteral("https://corvanevpn.com/privacy")));
    ASSERT_TRUE(open && closed);
    // Asking again for an open address returns the window already there.
    EXPECT_EQ(WebPageWindow::open(QUrl(QStringLiteral("https://corvanevpn.com/terms"))), open.data());
    closed->close();
    // Closing only schedules the deletion, which normally waits for the event loop. Sending the
    // deferred deletes carries it out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed);
    // This emits the application's signal by name without quitting. The window has to be gone when
    // the call returns, as no deferred deletes are sent afterwards.
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_FALSE(open);
}

// The window over its view, driven by what the engine reports (no engine runs in tests): the
// indicator while loading, the page's title once loaded, the application's name for a page
// without one, and a failed load that keeps the title.
TEST_F(WebPageTest, ThePageWindowFollowsItsLoads) {
    const QUrl url(QStringLiteral("https://corvanevpn.com/terms"));
    WebPageWindow window(url);
    // The indicator can count as visible only once its window is shown, so the checks below depend
    // on this.
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("CorvaneVPN"));
    EXPECT_EQ(window.webView()->rules().allowedHost, QStringLiteral("corvanevpn.com"));
    // The window's hook returns false for its own page, so it doesn't take the load away from the
    // view.
    EXPECT_FALSE(window.webView()->rules().onNavigate(url));
    EXPECT_TRUE(window.indicator()->isVisible());
    EXPECT_GE(window.width(), WebPageWindow::kMinimumSize.width());

    window.webView()->loadFinished(true, QStringLiteral("Terms of Service"), url);
    EXPECT_FALSE(window.indicator()->isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Terms of Service"));
    window.webView()->loadStarted();
    EXPECT_TRUE(window.indicator()->isVisible());
    // The failed load brings an empty title, yet the window keeps the one it had. Only a
    // successful load without a title, like the last one below, returns it to the application's
    // name.
    window.webView()->loadFinished(false, QString(), url);
    EXPECT_FALSE(window.indicator()->isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Terms of Service"));
    window.webView()->loadStarted();
    window.webView()->loadFinished(true, url.toString(), url);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("CorvaneVPN"));
}

TEST_F(WebPageTest, OneWindowPerAddress) {
    const QUrl terms(QStringLiteral("https://corvanevpn.com/terms"));
    WebPageWindow* first = WebPageWindow::open(terms);
    EXPECT_EQ(WebPageWindow::open(terms), first);
    WebPageWindow* privacy = WebPageWindow::open(QUrl(QStringLiteral("https://corvanevpn.com/privacy")));
    EXPECT_NE(privacy, first);
    // Both windows are closed and their deletion carried out here, so neither is left for a later
    // test that opens the same address.
    first->close();
    privacy->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace corvane
