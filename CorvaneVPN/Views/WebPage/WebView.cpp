/*
 * Keeps a view's rules, loading state and title, while the installed engine draws the page. The
 * engine is called from the constructor and reports back through loadStarted and loadFinished, or
 * gives up through showInBrowser. Signals go out only when a value changes.
 */
#include "Views/WebPage/WebView.h"

#include "Kit/Layout/Stack.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QDesktopServices>
#include <QLayout>

namespace corvane {

namespace {
WebView::Engine& installedEngine() {
    static WebView::Engine engine;
    return engine;
}
} // namespace

void WebView::setEngine(Engine engine) {
    installedEngine() = std::move(engine);
}

WebView::WebView(const QUrl& url, std::optional<QString> allowedHost, NavigationHook onNavigate,
                 QWidget* parent)
    : QWidget(parent), m_rules{url, std::move(allowedHost), std::move(onNavigate)} {
    setObjectName(QStringLiteral("webView"));
    // The layout must exist before the engine runs, because showInBrowser adds its line to it.
    Stack::vertical(this, 0);
    if (const Engine& engine = installedEngine())
        engine(*this);
}

void WebView::setNavigationHook(NavigationHook onNavigate) {
    m_rules.onNavigate = std::move(onNavigate);
}

void WebView::showInBrowser() {
    if (m_inBrowser)
        return;
    // Set before anything opens, so a repeated call can't open a second browser page or add a
    // second line.
    m_inBrowser = true;
    // Straight to the desktop: the application's own opener would bring its pages back here.
    const bool opened = QDesktopServices::openUrl(m_rules.origin);
    auto* line = new Text(opened ? tr("This page can't open inside CorvaneVPN, so it opened in your browser.")
                                 : tr("This page can't open inside CorvaneVPN, and no browser took it."),
                          CorvaneType::lead().wrapping().aligned(Qt::AlignCenter), this);
    line->setObjectName(QStringLiteral("webView.inBrowser"));
    layout()->addWidget(line);
    // No load will report an end here, so the loading state is cleared by hand.
    setLoading(false);
}

void WebView::loadStarted() {
    setLoading(true);
}

void WebView::loadFinished(bool ok, const QString& reportedTitle, const QUrl& at) {
    setLoading(false);
    // A failed load keeps the previous title.
    if (!ok)
        return;
    const QString title = pageTitle(reportedTitle, at);
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

void WebView::setLoading(bool loading) {
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}

} // namespace corvane
