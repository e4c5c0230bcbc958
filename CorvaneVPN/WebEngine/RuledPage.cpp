#include "WebEngine/RuledPage.h"

namespace corvane::webengine {

RuledPage::RuledPage(QWebEngineProfile* profile, const ViewHost& host, QObject* parent)
    : QWebEnginePage(profile, parent), m_decide(host.decideNavigation), m_openOutside(host.openOutside) {}

bool RuledPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    const bool own = isMainFrame && m_expectingOwnLoad && type == NavigationTypeTyped;
    if (isMainFrame)
        m_expectingOwnLoad = false;
    const WebNavigationAction action{url, isMainFrame, type == NavigationTypeLinkClicked, own};
    switch (m_decide(action)) {
    case WebNavigationDecision::allow:
        return true;
    case WebNavigationDecision::openOutside:
        m_openOutside(url);
        return false;
    case WebNavigationDecision::cancel:
        return false;
    }
    return false;
}

} // namespace corvane::webengine
