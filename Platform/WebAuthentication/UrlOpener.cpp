/*
 * Refuses an invalid or scheme-less address and hands any other, fully encoded, to a detached
 * xdg-open process.
 */
#include "WebAuthentication/UrlOpener.h"

#include <QProcess>

namespace corvane::platform {

bool DesktopUrlOpener::open(const QUrl& url) {
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

} // namespace corvane::platform
