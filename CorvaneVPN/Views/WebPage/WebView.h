#pragma once

#include "Views/WebPage/WebNavigation.h"

#include <QUrl>
#include <QWidget>

#include <functional>

namespace corvane {

// An embedded web page. It loads its address once, when made; where each navigation goes is
// decided by decideNavigation and decideNewWindow, and links that leave it go through openURL.
// The page itself is drawn by the engine the program installs (useWebEngine, a module loaded when
// the first view is filled); in a process without one the view stays empty and loading, so that
// programs which never show a page (the tests) don't load the browser engine at all. An engine that
// can't start hands the page to the browser instead, and the view says so.
class WebView : public QWidget {
    Q_OBJECT
public:
    WebView(const QUrl& url, std::optional<QString> allowedHost, NavigationHook onNavigate,
            QWidget* parent = nullptr);

    const QUrl& url() const { return m_rules.origin; }
    const WebViewRules& rules() const { return m_rules; }
    bool loading() const { return m_loading; }
    QString title() const { return m_title; }

    // A new hook applies to the next decision; the page is not reloaded.
    void setNavigationHook(NavigationHook onNavigate);

    // What the engine reports: a load started, or ended (with the title it reports on success).
    void loadStarted();
    void loadFinished(bool ok, const QString& reportedTitle, const QUrl& at);

    // The engine can't show the page here: it opens in the desktop's browser, and the view says so.
    void showInBrowser();
    bool showsInBrowser() const { return m_inBrowser; }

    // Fills a new view with the engine's page; installed once by the program.
    using Engine = std::function<void(WebView& view)>;
    static void setEngine(Engine engine);

Q_SIGNALS:
    void loadingChanged(bool loading);
    void titleChanged(const QString& title);

private:
    void setLoading(bool loading);

    WebViewRules m_rules;
    bool m_loading = true;
    bool m_inBrowser = false;
    QString m_title;
};

} // namespace corvane
