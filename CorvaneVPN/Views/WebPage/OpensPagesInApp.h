#pragma once

#include "Views/Common/OpenURL.h"

#include <QSet>
#include <QString>
#include <QUrl>

namespace corvane {

// The website's pages that are shown inside the application.
const QSet<QString>& inAppPaths();

// Whether the address is one of the website's in-app pages: the same scheme and host, and a path
// (one trailing "/" ignored) among inAppPaths. Query and fragment don't matter.
bool isInAppPage(const QUrl& url, const QUrl& website);

// Routes every link the views open: the website's in-app pages to `openPage`, every other address
// to the desktop. Returns the router; install it with installOpensPagesInApp.
URLOpener opensPagesInApp(std::function<void(const QUrl&)> openPage);
// Installs the router that opens in-app pages in a web page window, returning the previous opener.
URLOpener installOpensPagesInApp();

} // namespace corvane
