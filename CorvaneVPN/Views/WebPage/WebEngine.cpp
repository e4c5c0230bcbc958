#include "Views/WebPage/WebEngine.h"

#include "Views/Shell/OpenURL.h"
#include "Views/WebPage/WebView.h"

#include <QBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace corvane {

namespace {

// The page asks the view's rules about every navigation.
class RuledPage : public QWebEnginePage {
public:
    RuledPage(QWebEngineProfile* profile, WebView& view, QObject* parent)
        : QWebEnginePage(profile, parent), m_view(view) {}

    // The next navigation of the main frame is the view's own load of its address.
    bool expectingOwnLoad = true;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        const bool own = isMainFrame && expectingOwnLoad && type == NavigationTypeTyped;
        if (isMainFrame)
            expectingOwnLoad = false;
        const WebNavigationAction action{url, isMainFrame, type == NavigationTypeLinkClicked, own};
        switch (decideNavigation(action, m_view.rules())) {
        case WebNavigationDecision::allow:
            return true;
        case WebNavigationDecision::openOutside:
            openURL(url);
            return false;
        case WebNavigationDecision::cancel:
            return false;
        }
        return false;
    }

private:
    WebView& m_view;
};

void fill(WebView& view) {
    // A profile without a storage name is off the record. It must outlive its page, which goes with
    // the engine's view; the profile follows once that has gone.
    auto* engine = new QWebEngineView(&view);
    auto* profile = new QWebEngineProfile;
    QObject::connect(engine, &QObject::destroyed, profile, &QObject::deleteLater);
    auto* page = new RuledPage(profile, view, engine);
    engine->setPage(page);
    view.layout()->addWidget(engine);

    QObject::connect(page, &QWebEnginePage::loadStarted, &view, [&view] { view.loadStarted(); });
    QObject::connect(page, &QWebEnginePage::loadFinished, &view,
                     [&view, page](bool ok) { view.loadFinished(ok, page->title(), page->url()); });
    QObject::connect(page, &QWebEnginePage::newWindowRequested, &view,
                     [&view, page](QWebEngineNewWindowRequest& request) {
                         const QUrl target = request.requestedUrl();
                         switch (decideNewWindow(target, view.rules())) {
                         case NewWindowDecision::loadHere:
                             page->load(target);
                             break;
                         case NewWindowDecision::openOutside:
                             openURL(target);
                             break;
                         case NewWindowDecision::ignore:
                             break;
                         }
                     });
    page->load(view.url());
}

} // namespace

void useWebEngine() {
    WebView::setEngine(&fill);
}

} // namespace corvane
