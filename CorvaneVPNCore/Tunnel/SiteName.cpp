#include "Tunnel/SiteName.h"

#include <QUrl>

namespace corvane::SiteName {

std::optional<QString> normalized(const QString& text) {
    QString site = text.trimmed().toLower();
    if (site.isEmpty())
        return std::nullopt;
    if (!site.contains(QLatin1StringView("://")))
        site.prepend(QLatin1StringView("http://"));
    const QUrl url(site, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QString host = url.host(QUrl::FullyDecoded);
    if (host.isEmpty())
        return std::nullopt;
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    if (host.size() < 3 || host.size() > 253)
        return std::nullopt;
    if (!host.contains(QLatin1Char('.')))
        return std::nullopt;
    for (QChar c : host)
        if (!allowedCharacters.contains(c))
            return std::nullopt;
    if (host.startsWith(QLatin1Char('.')) || host.startsWith(QLatin1Char('-')))
        return std::nullopt;
    if (host.contains(QLatin1StringView("..")))
        return std::nullopt;
    return host;
}

} // namespace corvane::SiteName
