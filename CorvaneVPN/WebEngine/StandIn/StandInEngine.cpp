#include "WebEngine/WebEngineInterface.h"

#include <QLabel>
#include <QLayout>

// A stand-in for the engine module, built only with the tests: the real engine can't run under the
// sanitizers. It fills a view with a label and reports one finished load. Built three ways: as it
// should be, for another interface version, and without the filling entry.
using namespace corvane::webengine;

extern "C" Q_DECL_EXPORT int corvane_web_engine_version() {
    return kInterfaceVersion + CORVANE_STAND_IN_VERSION_OFFSET;
}

#ifndef CORVANE_STAND_IN_WITHOUT_FILL
extern "C" Q_DECL_EXPORT void corvane_web_engine_fill(const ViewHost& host) {
    auto* page = new QLabel(QStringLiteral("Stand-in"), host.view);
    page->setObjectName(QStringLiteral("standInEngine"));
    host.view->layout()->addWidget(page);
    host.loadStarted();
    host.loadFinished(true, QStringLiteral("Stand-in page"), host.url);
}
#endif
