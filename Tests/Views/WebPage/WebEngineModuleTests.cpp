#include "Views/Common/OpenURL.h"
#include "Views/WebPage/WebEngineModule.h"
#include "Views/WebPage/WebView.h"

#include "LogCapture.h"
#include "Views/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace corvane {
namespace {

const QString kWebLog = QStringLiteral("com.hollin.corvanevpn.mac.web");
const QUrl kTerms(QStringLiteral("https://corvanevpn.com/terms"));

// The stand-in engines the tests load instead of the real one, which can't run under the sanitizers.
QString standIn(const char* name) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/StandInEngines/") +
           QString::fromLatin1(name) + QStringLiteral(".so");
}

// Views made while it lives are filled through the module at the path.
class ModuleEngine {
public:
    explicit ModuleEngine(const QString& path) : m_module(std::make_shared<WebEngineModule>(path)) {
        WebView::setEngine([module = m_module](WebView& view) { module->fill(view); });
    }
    ~ModuleEngine() { WebView::setEngine({}); }
    ModuleEngine(const ModuleEngine&) = delete;
    ModuleEngine& operator=(const ModuleEngine&) = delete;

private:
    std::shared_ptr<WebEngineModule> m_module;
};

std::vector<std::unique_ptr<WebView>> makeViews(int count) {
    std::vector<std::unique_ptr<WebView>> views;
    for (int i = 0; i < count; ++i)
        views.push_back(std::make_unique<WebView>(kTerms, kTerms.host(), nullptr));
    return views;
}

using WebEngineModuleTest = test::ViewTest;

// Whatever stands at the module's place, a module that can't fill views leaves each view empty and
// loading, and says so once however many views it was asked to fill.
TEST_F(WebEngineModuleTest, AModuleThatCantFillLeavesTheViewsEmptyAndIsLoggedOnce) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notAModule = folder.filePath(QStringLiteral("text.so"));
    {
        QFile file(notAModule);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a shared object\n");
    }
    struct Row {
        const char* name;
        QString path;
        QString logged;
    };
    const Row rows[] = {
        {"no file", folder.filePath(QStringLiteral("absent.so")),
         QStringLiteral("The web engine module is missing")},
        {"not a module", notAModule, QStringLiteral("The web engine module didn't load: <private>")},
        {"no filling entry", standIn("no-fill"),
         QStringLiteral("The web engine module has no filling entry")},
        {"other version", standIn("other-version"),
         QStringLiteral("The web engine module was built for interface %1, not %2")
             .arg(webengine::kInterfaceVersion + 1)
             .arg(webengine::kInterfaceVersion)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::LogCapture log;
        const ModuleEngine engine(row.path);
        const auto views = makeViews(3);
        for (const auto& view : views) {
            EXPECT_TRUE(view->loading());
            EXPECT_TRUE(view->title().isEmpty());
            EXPECT_TRUE(view->findChildren<QWidget*>().isEmpty());
        }
        EXPECT_EQ(log.linesOf(kWebLog), QStringList{row.logged});
    }
}

TEST_F(WebEngineModuleTest, TheModuleFillsEachViewOnce) {
    test::LogCapture log;
    const ModuleEngine engine(standIn("fills"));
    const auto views = makeViews(3);
    for (const auto& view : views) {
        EXPECT_EQ(view->findChildren<QWidget*>().size(), 1);
        EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("standInEngine")), nullptr);
        EXPECT_FALSE(view->loading());
        EXPECT_EQ(view->title(), QStringLiteral("Stand-in page"));
    }
    EXPECT_TRUE(log.linesOf(kWebLog).isEmpty());
}

// What the engine is given: the view's rules as they stand at each decision, the views' opener for
// addresses that leave, and the view's own load reports.
TEST_F(WebEngineModuleTest, TheEngineDecidesByTheViewsCurrentRulesAndReportsToIt) {
    WebView view(kTerms, kTerms.host(), nullptr);
    QList<QUrl> opened;
    const URLOpener previous = setURLOpener([&](const QUrl& url) { opened.append(url); });
    const webengine::ViewHost host = webEngineHost(view);
    EXPECT_EQ(host.view, &view);
    EXPECT_EQ(host.url, kTerms);

    const QUrl elsewhere(QStringLiteral("https://elsewhere.test/"));
    const WebNavigationAction same{kTerms.resolved(QUrl(QStringLiteral("/privacy"))), true, false};
    EXPECT_EQ(host.decideNavigation(same), WebNavigationDecision::allow);
    EXPECT_EQ(host.decideNewWindow(kTerms, true), NewWindowDecision::loadHere);
    view.setNavigationHook([](const QUrl&) { return true; });
    EXPECT_EQ(host.decideNavigation(same), WebNavigationDecision::cancel);
    EXPECT_EQ(host.decideNewWindow(kTerms, true), NewWindowDecision::ignore);

    host.openOutside(elsewhere);
    setURLOpener(previous);
    EXPECT_EQ(opened, QList<QUrl>{elsewhere});

    host.loadStarted();
    EXPECT_TRUE(view.loading());
    host.loadFinished(true, QStringLiteral("Terms of Service"), kTerms);
    EXPECT_FALSE(view.loading());
    EXPECT_EQ(view.title(), QStringLiteral("Terms of Service"));
}

} // namespace
} // namespace corvane
