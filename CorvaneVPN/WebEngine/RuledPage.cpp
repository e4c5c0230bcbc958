/*
 * Passes each navigation request to the host's callback and lets it proceed only on an allow
 * answer.
 */
#include "WebEngine/RuledPage.h"

namespace corvane::webengine {

RuledPage::RuledPage(QWebEngineProfile* profile, const ViewHost& host, QObject* parent)
    : QWebEnginePage(profile, parent), m_decide(host.decideNavigation) {}

bool RuledPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    const bool own = isMainFrame && m_expectingOwnLoad && type == NavigationTypeTyped;
    // The first main-frame request uses up the flag whatever its type, so only that one can count
    // as the view's own; subframe requests leave it set.
    if (isMainFrame)
        m_expectingOwnLoad = false;
    return m_decide(WebNavigationAction{url, isMainFrame, own}) == WebNavigationDecision::allow;
}

} // namespace corvane::webengine
