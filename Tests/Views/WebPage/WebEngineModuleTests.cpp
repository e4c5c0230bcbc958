#include "Kit/Text/Text.h"
#include "Views/Common/OpenURL.h"
#include "Views/WebPage/WebEngineModule.h"
#include "Views/WebPage/WebView.h"

#include "DesktopCapture.h"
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

// Someone who isn't root.
constexpr uid_t kPerson = 1000;

// Views made while it lives are filled through the module at the path, as a process of this user
// and environment would fill them.
class ModuleEngine {
public:
    explicit ModuleEngine(const QString& path, uid_t user = kPerson,
                          const QProcessEnvironment& environment = QProcessEnvironment())
        : m_module(std::make_shared<WebEngineModule>(path, user, environment)) {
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

QProcessEnvironment environmentWith(std::initializer_list<std::pair<const char*, const char*>> values) {
    QProcessEnvironment environment;
    for (const auto& [name, value] : values)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return environment;
}

// Whatever stands at the module's place, and whoever runs the program, an engine that can't fill
// views never leaves a view empty and loading: each page goes to the browser and the view says so.
// The failure is logged once however many views it was asked to fill.
TEST_F(WebEngineModuleTest, AnEngineThatCantFillSendsEachPageToTheBrowser) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notAModule = folder.filePath(QStringLiteral("text.so"));
    {
        QFile file(notAModule);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a shared object\n");
    }
    const QString asRoot = QStringLiteral("The web engine doesn't start as root with its sandbox on");
    struct Row {
        const char* name;
        QString path;
        uid_t user;
        QString logged;
    };
    const Row rows[] = {
        {"no file", folder.filePath(QStringLiteral("absent.so")), kPerson,
         QStringLiteral("The web engine module is missing")},
        {"not a module", notAModule, kPerson, QStringLiteral("The web engine module didn't load: <private>")},
        {"no filling entry", standIn("no-fill"), kPerson,
         QStringLiteral("The web engine module has no filling entry")},
        {"other version", standIn("other-version"), kPerson,
         QStringLiteral("The web engine module was built for interface %1, not %2")
             .arg(webengine::kInterfaceVersion + 1)
             .arg(webengine::kInterfaceVersion)},
        // The engine's sandbox would end the whole program: it isn't started at all.
        {"root with the sandbox on", standIn("fills"), 0, asRoot},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::LogCapture log;
        test::DesktopCapture desktop;
        const ModuleEngine engine(row.path, row.user);
        const auto views = makeViews(3);
        for (const auto& view : views) {
            EXPECT_FALSE(view->loading());
            EXPECT_TRUE(view->title().isEmpty());
            EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("standInEngine")), nullptr);
            auto* line = view->findChild<Text*>(QStringLiteral("webView.inBrowser"));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->fullText(),
                      QStringLiteral("This page can't open inside CorvaneVPN, so it opened in "
                                     "your browser."));
        }
        EXPECT_EQ(desktop.opened, (QList<QUrl>{kTerms, kTerms, kTerms}));
        EXPECT_EQ(log.linesOf(kWebLog), QStringList{row.logged});
    }
}

TEST_F(WebEngineModuleTest, TheSandboxRefusesRootUnlessTheEnvironmentTurnsItOff) {
    struct Row {
        const char* name;
        uid_t user;
        QProcessEnvironment environment;
        bool refuses;
    };
    const Row rows[] = {
        {"a person", kPerson, QProcessEnvironment(), false},
        {"root", 0, QProcessEnvironment(), true},
        {"root, sandbox turned off", 0, environmentWith({{"QTWEBENGINE_DISABLE_SANDBOX", "1"}}), false},
        {"root, turned off and on again", 0, environmentWith({{"QTWEBENGINE_DISABLE_SANDBOX", "0"}}), true},
        {"root, the engine's flag", 0,
         environmentWith({{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox"}}), false},
        {"root, other flags", 0, environmentWith({{"QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandboxes"}}), true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(engineRefusesToStart(row.user, row.environment), row.refuses) << row.name;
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
    const URLOpener previous = setURLOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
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
