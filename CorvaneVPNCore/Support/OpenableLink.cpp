/*
 * Accepts links by scheme, ignoring case; text is parsed first and then meets the same check.
 */
#include "Support/OpenableLink.h"

namespace corvane {

bool isOpenableLink(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return !url.host().isEmpty();
    return scheme.compare(QLatin1String("corvanevpn"), Qt::CaseInsensitive) == 0;
}

std::optional<QUrl> openableLink(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    // Strict parsing leaves malformed text invalid instead of repairing it.
    const QUrl url(text.toString(), QUrl::StrictMode);
    if (!isOpenableLink(url))
        return std::nullopt;
    return url;
}

} // namespace corvane
