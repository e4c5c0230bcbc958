#include "Links/Links.h"
#include "Model/AppModel.h"
#include "Views/WebPage/OpenInBrowser.h"
#include "Views/WebPage/OpensPagesInApp.h"

#include "AwaitTask.h"
#include "Views/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QWidget>

namespace corvane {
namespace {

// Stands in for the desktop's browser: records what the system was asked to open.
class DesktopCapture : public QObject {
    Q_OBJECT
public:
    DesktopCapture() {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopCapture() override {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

using WebPageTest = test::ViewTest;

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

} // namespace
} // namespace corvane

#include "WebPageTests.moc"
