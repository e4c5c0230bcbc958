#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace corvane {

// What a web view does with a navigation or a new-window request. The view stays on the web:
// it follows only https (or the origin it was given, for a development service on http) on its
// allowed host, whatever started the navigation. The engine reports a script's navigation as a
// clicked link, so no navigation of the view counts as the person's click: one that would leave is
// refused. An address goes to the desktop only from a new-window request that the engine marks as
// the person's, and only a web or mail address. A refusal is logged with the scheme and host alone.
enum class WebNavigationDecision { allow, cancel };
enum class NewWindowDecision { ignore, loadHere, openOutside };

// Asked first; true means the owner takes the navigation over.
using NavigationHook = std::function<bool(const QUrl&)>;

struct WebNavigationAction {
    QUrl url;
    bool mainFrame = true;
    // The view's own load of its address (never started by the page).
    bool ownLoad = false;
};

struct WebViewRules {
    // The address the view was made with; its origin may stay in the view whatever its scheme.
    QUrl origin;
    // Links to another host leave the view; none keeps every web address in it.
    std::optional<QString> allowedHost;
    NavigationHook onNavigate;
};

WebNavigationDecision decideNavigation(const WebNavigationAction& action, const WebViewRules& rules);
// `userInitiated`: the page asked for the window in answer to the person's click.
NewWindowDecision decideNewWindow(const QUrl& url, bool userInitiated, const WebViewRules& rules);

// The address as a refusal logs it: its scheme and host, never a path (payment pages carry sessions
// in theirs), a query, a fragment or user information.
QString loggedAddress(const QUrl& url);

// The title to show: the engine reports the address when a page has none, which counts as none.
QString pageTitle(const QString& reported, const QUrl& url);

} // namespace corvane
