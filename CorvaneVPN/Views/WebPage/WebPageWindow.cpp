/*
 * Pairs a WebView with a loading indicator laid over it, and lets the view's signals drive the
 * indicator and the window title. open() keeps a table of windows by address, so a repeated
 * address brings its window forward.
 */
#include "Views/WebPage/WebPageWindow.h"

#include "Kit/Compose/StateContainer.h"
#include "Kit/Layout/Stack.h"
#include "Views/WebPage/WebView.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

namespace corvane {

QString webPageWindowTitle(const QString& pageTitle) {
    return pageTitle.isEmpty() ? QStringLiteral("CorvaneVPN") : pageTitle;
}

// m_url is declared before m_web, so it is already set when the view's arguments read it. The hook
// takes nothing over, which leaves navigation to the view's rules.
WebPageWindow::WebPageWindow(QUrl url, QWidget* parent)
    : QWidget(parent), m_url(std::move(url)),
      m_web(new WebView(
          m_url, m_url.host(), [](const QUrl&) { return false; }, this)),
      m_indicator(new LoadingIndicator(this)) {
    setObjectName(QStringLiteral("webPageWindow"));
    setWindowTitle(webPageWindowTitle({}));
    setMinimumSize(kMinimumSize);
    resize(kDefaultSize);
    Stack::vertical(this, 0)->addWidget(m_web);
    // The engine may have ended the loading state inside WebView's constructor, before the signal
    // below is connected, so the current value is read once.
    m_indicator->setVisible(m_web->loading());
    m_indicator->raise();
    connect(m_web, &WebView::loadingChanged, m_indicator, &QWidget::setVisible);
    connect(m_web, &WebView::titleChanged, this,
            [this](const QString& title) { setWindowTitle(webPageWindowTitle(title)); });
}

WebPageWindow* WebPageWindow::open(const QUrl& url) {
    static QHash<QUrl, QPointer<WebPageWindow>> windows;
    // The QPointer turns null when its window is deleted, so a closed address gets a new window in
    // the same entry.
    QPointer<WebPageWindow>& window = windows[url];
    if (!window) {
        window = new WebPageWindow(url);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // No window owns it: one still open when the application quits goes with it.
        WebPageWindow* opened = window;
        // The window is also the context, so closing it drops this connection and it can't be
        // deleted twice.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, opened, [opened] { delete opened; });
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void WebPageWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeIndicator();
}

void WebPageWindow::placeIndicator() {
    const QSize side = m_indicator->sizeHint();
    m_indicator->setGeometry(QRect(rect().center() - QPoint(side.width() / 2, side.height() / 2), side));
}

} // namespace corvane
