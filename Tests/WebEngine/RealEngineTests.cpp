#include "Views/Common/OpenURL.h"
#include "Views/WebPage/WebEngineModule.h"
#include "Views/WebPage/WebView.h"

#include "LocalHTTPServer.h"
#include "Views/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <memory>

// The engine's own code frees some objects through a base without a virtual destructor and keeps
// allocations until the process ends; neither is ours to mend, and this program runs nothing else.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:new_delete_type_mismatch=0";
}

namespace corvane {
namespace {

// As the program does: the engine shares its drawing contexts with the windows, which must be asked
// for before the test's application is made.
const bool sharesContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// Each page offers a link that stays in the window and one with a new-window target, both to another
// host, a form sending there, and runs its case's script once loaded.
QByteArray page(const QByteArray& target, const QByteArray& script) {
    return "<!doctype html><html><body style='margin:0'>"
           "<a id='out' href='" +
           target +
           "' style='display:block;height:200px'>out</a>"
           "<a id='blank' target='_blank' href='" +
           target +
           "' style='display:block;height:200px'>blank</a>"
           "<form id='form' method='get' action='" +
           target +
           "'></form>"
           "<script>addEventListener('load', () => setTimeout(() => {" +
           script +
           "}, 20));</script>"
           "</body></html>";
}

// The real engine module, as the program loads it, filling views shown on the offscreen platform.
class RealEngineTest : public test::ViewTest {
protected:
    static void SetUpTestSuite() {
        // The pages are the test's own, and a test run may be root, where the engine's sandbox won't start.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
        module = std::make_shared<WebEngineModule>(QCoreApplication::applicationDirPath() +
                                                   QStringLiteral("/corvane-web-engine.so"));
    }

    void SetUp() override {
        test::ViewTest::SetUp();
        WebView::setEngine([engine = module](WebView& view) { engine->fill(view); });
        m_previousOpener = setURLOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }

    void TearDown() override {
        setURLOpener(m_previousOpener);
        WebView::setEngine({});
        test::ViewTest::TearDown();
    }

    // A view on the page, loaded, that records every address it is asked about.
    std::unique_ptr<WebView> loadedView(const QUrl& url) {
        auto view = std::make_unique<WebView>(url, url.host(), [this](const QUrl& asked) {
            this->asked.append(asked);
            return false;
        });
        view->resize(400, 500);
        view->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->loading(); }, 20000));
        return view;
    }

    bool wasAsked(const QString& path) const {
        return std::any_of(asked.begin(), asked.end(), [&](const QUrl& url) {
            return url.host() == QLatin1String("elsewhere.test") && url.path() == path;
        });
    }

    // The engine drops input until the page has drawn, so a click is repeated until the page acts on it.
    bool clickUntilAsked(WebView& view, QPoint at, const QString& path) {
        QWidget* engine = view.findChildren<QWidget*>().value(0);
        if (!engine || !engine->focusProxy())
            return false;
        for (int attempt = 0; attempt < 20; ++attempt) {
            QTest::mouseClick(engine->focusProxy(), Qt::LeftButton, {}, at);
            if (QTest::qWaitFor([&] { return wasAsked(path); }, 500))
                return true;
        }
        return false;
    }

    static inline std::shared_ptr<WebEngineModule> module;
    test::LocalHTTPServer server;
    QList<QUrl> asked;
    QList<QUrl> opened;

private:
    URLOpener m_previousOpener;
};

// What a page's script does arrives from the engine as the person's click would (a scripted
// `a.click()` or `location.href` is a clicked link): none of it reaches the browser or leaves the page.
TEST_F(RealEngineTest, APagesScriptSendsNothingToTheBrowser) {
    const struct {
        const char* name;
        QByteArray target;
        QByteArray script;
    } cases[] = {
        {"timed location", "https://elsewhere.test/timed", "location.href = 'https://elsewhere.test/timed'"},
        {"scripted click on https", "https://elsewhere.test/https", "document.getElementById('out').click()"},
        {"scripted click on http", "http://elsewhere.test/http", "document.getElementById('out').click()"},
        {"form submit", "https://elsewhere.test/form", "document.getElementById('form').submit()"},
        {"window.open", "https://elsewhere.test/window", "window.open('https://elsewhere.test/window')"},
        {"scripted new-window link", "https://elsewhere.test/blank",
         "document.getElementById('blank').click()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QUrl(QString::fromLatin1(c.target)).path();
        const QString own =
            QStringLiteral("/") + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        test::ScriptedResponse answer{200, {{"Content-Type", "text/html"}}, page(c.target, c.script)};
        server.on("GET", own, answer);
        asked.clear();
        opened.clear();
        const QUrl address = server.baseUrl().resolved(QUrl(own));
        auto view = loadedView(address);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wasAsked(path); }, 20000));
        QCoreApplication::processEvents();
        EXPECT_TRUE(opened.isEmpty()) << opened.value(0).toString().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->loading(); }, 5000));
    }
}

// The person's own click on a link to another host hands it to the browser, whether the link asks for
// a new window or would take the window itself.
TEST_F(RealEngineTest, ThePersonsClickOnALinkElsewhereReachesTheBrowser) {
    const QByteArray target = "https://elsewhere.test/clicked";
    server.on("GET", QStringLiteral("/clicks"),
              test::ScriptedResponse{200, {{"Content-Type", "text/html"}}, page(target, "")});
    const QUrl address = server.baseUrl().resolved(QUrl(QStringLiteral("/clicks")));
    auto view = loadedView(address);

    for (const QPoint at : {QPoint(40, 100), QPoint(40, 300)}) {
        SCOPED_TRACE(at.y());
        asked.clear();
        opened.clear();
        ASSERT_TRUE(clickUntilAsked(*view, at, QStringLiteral("/clicked")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000));
        for (const QUrl& url : opened)
            EXPECT_EQ(url, QUrl(QString::fromLatin1(target)));
    }
}

} // namespace
} // namespace corvane
