#include "WebEngine/RuledPage.h"
#include "WebEngine/WebEngineInterface.h"

#include <QLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QWidget>

using namespace corvane;
using namespace corvane::webengine;

extern "C" Q_DECL_EXPORT int corvane_web_engine_version() {
    return kInterfaceVersion;
}

namespace {

// The engine reports a script's navigation as a clicked link, so no navigation of the view may leave
// it. The person's own click (or Enter) on a link to another origin asks for a new window instead,
// which the engine marks as the person's; a page's script can't make a click that counts as one. The
// script runs in a world of its own, out of the page's reach.
QWebEngineScript personsLinksAskForAWindow() {
    QWebEngineScript script;
    script.setName(QStringLiteral("persons-links"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral(R"(
document.addEventListener('click', (event) => {
  if (!event.isTrusted || event.defaultPrevented || !(event.target instanceof Element)) return;
  const link = event.target.closest('a[href], area[href]');
  if (link && !link.target && !link.hasAttribute('download') && link.origin !== location.origin)
    link.target = '_blank';
}, true);
)"));
    return script;
}

} // namespace

extern "C" Q_DECL_EXPORT void corvane_web_engine_fill(const ViewHost& host) {
    QWidget* view = host.view;
    // A profile without a storage name is off the record. It must outlive its page, which goes with
    // the engine's view; the profile follows once that has gone.
    auto* engine = new QWebEngineView(view);
    auto* profile = new QWebEngineProfile;
    QObject::connect(engine, &QObject::destroyed, profile, &QObject::deleteLater);
    auto* page = new RuledPage(profile, host, engine);
    page->scripts().insert(personsLinksAskForAWindow());
    engine->setPage(page);
    view->layout()->addWidget(engine);

    QObject::connect(page, &QWebEnginePage::loadStarted, view, host.loadStarted);
    QObject::connect(
        page, &QWebEnginePage::loadFinished, view,
        [finished = host.loadFinished, page](bool ok) { finished(ok, page->title(), page->url()); });
    QObject::connect(page, &QWebEnginePage::newWindowRequested, view,
                     [decide = host.decideNewWindow, openOutside = host.openOutside,
                      page](QWebEngineNewWindowRequest& request) {
                         const QUrl target = request.requestedUrl();
                         switch (decide(target, request.isUserInitiated())) {
                         case NewWindowDecision::loadHere:
                             page->load(target);
                             break;
                         case NewWindowDecision::openOutside:
                             openOutside(target);
                             break;
                         case NewWindowDecision::ignore:
                             break;
                         }
                     });
    page->load(host.url);
}
