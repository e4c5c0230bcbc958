/*
 * Sends each link to the installed opener if there is one, else to the desktop, and lets callers
 * swap that opener.
 */
#include "Views/Common/OpenURL.h"

#include <QDesktopServices>

#include <utility>

namespace corvane {

namespace {
URLOpener& installed() {
    // Built on first use and empty until an opener is installed.
    static URLOpener opener;
    return opener;
}
} // namespace

bool openURL(const QUrl& url) {
    if (const URLOpener& opener = installed())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

URLOpener setURLOpener(URLOpener opener) {
    return std::exchange(installed(), std::move(opener));
}

} // namespace corvane
