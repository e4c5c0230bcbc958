/*
 * Decides where an address may go from the address itself, the request's flags and the view's
 * rules. Both decisions reject an empty or invalid address, then ask the owner's hook, then apply
 * the shared host and scheme tests. They differ in what is left over: a navigation is cancelled,
 * while a new window may still go to the desktop.
 */
#include "Views/WebPage/WebNavigation.h"

#include "Log/Logger.h"
#include "Views/Common/LiveModel.h"

namespace corvane {

namespace {

const platform::Logger& webLog() {
    static const platform::Logger log(LiveIdentifiers::logSubsystem, QStringLiteral("web"));
    return log;
}

void logRefusal(const char* what, const QUrl& url) {
    webLog().info(QStringLiteral("Refused %1 to %2"), {platform::publicValue(QString::fromLatin1(what)),
                                                       platform::publicValue(loggedAddress(url))});
}

// QUrl gives port -1 when the address names none, so an explicit 443 on https doesn't match an
// omitted one.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host(QUrl::FullyEncoded) == b.host(QUrl::FullyEncoded) &&
           a.port() == b.port();
}

// Whether the address may be shown inside the view.
bool staysOnWeb(const QUrl& url, const WebViewRules& rules) {
    // With an http origin on port 8080, http to that host and port stays, but another port
    // doesn't. The validity test keeps an unset origin from matching.
    return url.scheme() == QLatin1String("https") ||
           (rules.origin.isValid() && sameOrigin(url, rules.origin));
}

// Sub-frames of payment pages use the browser's own schemes, which open nothing outside.
bool isFrameScheme(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("about") || scheme == QLatin1String("data") ||
           scheme == QLatin1String("blob");
}

bool mayOpenOutside(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http") ||
           scheme == QLatin1String("mailto");
}

bool hostAllowed(const QUrl& url, const WebViewRules& rules) {
    if (!rules.allowedHost)
        return true;
    // The match is exact, so a subdomain of the allowed host is refused, and so is an address
    // without a host.
    return !url.host().isEmpty() && url.host() == *rules.allowedHost;
}

} // namespace

WebNavigationDecision decideNavigation(const WebNavigationAction& action, const WebViewRules& rules) {
    const QUrl& url = action.url;
    if (url.isEmpty() || !url.isValid())
        return WebNavigationDecision::cancel;
    // The hook runs ahead of the ownLoad and frame tests, so it can also take over the view's
    // first load or a sub-frame's.
    if (rules.onNavigate && rules.onNavigate(url))
        return WebNavigationDecision::cancel;
    if (action.ownLoad)
        return WebNavigationDecision::allow;
    // Frames aren't held to allowedHost, so a page may embed https content from another host.
    if (!action.mainFrame) {
        if (staysOnWeb(url, rules) || isFrameScheme(url))
            return WebNavigationDecision::allow;
        logRefusal("a frame", url);
        return WebNavigationDecision::cancel;
    }
    if (hostAllowed(url, rules) && staysOnWeb(url, rules))
        return WebNavigationDecision::allow;
    logRefusal("a navigation", url);
    return WebNavigationDecision::cancel;
}

NewWindowDecision decideNewWindow(const QUrl& url, bool userInitiated, const WebViewRules& rules) {
    if (url.isEmpty() || !url.isValid() || (rules.onNavigate && rules.onNavigate(url)))
        return NewWindowDecision::ignore;
    // Tested before the desktop case, so an https link on the allowed host loads here even when
    // the person clicked it.
    if (hostAllowed(url, rules) && staysOnWeb(url, rules))
        return NewWindowDecision::loadHere;
    // A script's request for https on another host fails the first test here and ends as a logged
    // refusal.
    if (userInitiated && mayOpenOutside(url))
        return NewWindowDecision::openOutside;
    logRefusal("a new window", url);
    return NewWindowDecision::ignore;
}

QString loggedAddress(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemovePort | QUrl::RemovePath | QUrl::RemoveQuery |
                        QUrl::RemoveFragment);
}

QString pageTitle(const QString& reported, const QUrl& url) {
    if (reported.isEmpty())
        return {};
    // Removing the scheme leaves the leading "//", which mid(2) drops.
    const QString withoutScheme = url.toString(QUrl::RemoveScheme).mid(2);
    for (const QString& form : {url.toString(), url.toDisplayString(), url.toString(QUrl::FullyEncoded),
                                withoutScheme, url.host() + url.path()}) {
        if (reported == form)
            return {};
    }
    return reported;
}

} // namespace corvane
