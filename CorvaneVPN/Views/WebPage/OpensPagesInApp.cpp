/*
 * Sorts each link with isInAppPage: a match goes to the page callback, the rest to the desktop.
 * Installing the router makes WebPageWindow that callback.
 */
#include "Views/WebPage/OpensPagesInApp.h"

#include "Links/Links.h"
#include "Views/WebPage/WebPageWindow.h"

#include <QDesktopServices>

namespace corvane {

const QSet<QString>& inAppPaths() {
    static const QSet<QString> paths{QStringLiteral("/privacy"), QStringLiteral("/terms")};
    return paths;
}

bool isInAppPage(const QUrl& url, const QUrl& website) {
    if (url.scheme() != website.scheme())
        return false;
    // The encoded form gives an international host name one ASCII spelling on both sides.
    if (url.host(QUrl::FullyEncoded) != website.host(QUrl::FullyEncoded))
        return false;
    QString path = url.path(QUrl::FullyEncoded);
    // "/terms/" becomes "/terms", while the size test keeps a bare "/" whole.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return inAppPaths().contains(path);
}

URLOpener opensPagesInApp(std::function<void(const QUrl&)> openPage) {
    return [openPage = std::move(openPage)](const QUrl& url) {
        if (!isInAppPage(url, Links::website()))
            return QDesktopServices::openUrl(url);
        openPage(url);
        return true;
    };
}

URLOpener installOpensPagesInApp() {
    return setURLOpener(opensPagesInApp([](const QUrl& url) { WebPageWindow::open(url); }));
}

} // namespace corvane
