#pragma once

#include <QUrl>
#include <QWidget>

namespace corvane {

class LoadingIndicator;
class WebView;

// The window title of a web page window: the page's title, or the application's name while the
// page has none.
QString webPageWindowTitle(const QString& pageTitle);

// A window showing one web page: links to the page's own host stay in it, links elsewhere open in
// the browser. A small indicator sits over the page while it loads.
class WebPageWindow : public QWidget {
    Q_OBJECT
public:
    explicit WebPageWindow(QUrl url, QWidget* parent = nullptr);

    // Brings forward the window of the address, or opens one: one window per address. Closing a
    // window deletes it.
    static WebPageWindow* open(const QUrl& url);

    const QUrl& url() const { return m_url; }
    WebView* webView() const { return m_web; }
    LoadingIndicator* indicator() const { return m_indicator; }

    static constexpr QSize kDefaultSize{760, 720};
    static constexpr QSize kMinimumSize{520, 480};

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeIndicator();

    QUrl m_url;
    WebView* m_web;
    LoadingIndicator* m_indicator;
};

} // namespace corvane
