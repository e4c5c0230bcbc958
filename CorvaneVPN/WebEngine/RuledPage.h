#pragma once

#include "WebEngine/WebEngineInterface.h"

#include <QWebEnginePage>

namespace corvane::webengine {

// A page that asks its host about every navigation. What the engine calls a clicked link may be a
// script's doing, so the type of a navigation never reaches the host.
class RuledPage : public QWebEnginePage {
public:
    RuledPage(QWebEngineProfile* profile, const ViewHost& host, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    std::function<WebNavigationDecision(const WebNavigationAction&)> m_decide;
    // The next navigation of the main frame is the view's own load of its address.
    bool m_expectingOwnLoad = true;
};

} // namespace corvane::webengine
