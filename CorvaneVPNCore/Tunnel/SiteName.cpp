#include "Tunnel/SiteName.h"

#include <QRegularExpression>

namespace corvane::SiteName {

namespace {

// The host of an address by the generic syntax alone (RFC 3986, appendix B): no IDNA rewriting
// and no label rules, so that what the user typed is judged as typed. Empty when there is none.
QString genericHost(const QString& address) {
    static const QRegularExpression reference(
        QStringLiteral("^(?:[^:/?#]+:)?(?://([^/?#]*))?[^?#]*(?:\\?[^#]*)?(?:#.*)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = reference.match(address);
    QString host = match.captured(1);
    host = host.mid(host.lastIndexOf(QLatin1Char('@')) + 1); // user information
    if (host.startsWith(QLatin1Char('[')))                   // an IP literal, which no site name is
        return host.left(host.indexOf(QLatin1Char(']')) + 1);
    const qsizetype port = host.indexOf(QLatin1Char(':'));
    return port < 0 ? host : host.left(port);
}

} // namespace

std::optional<QString> normalized(const QString& text) {
    QString site = text.trimmed().toLower();
    if (site.isEmpty())
        return std::nullopt;
    if (!site.contains(QLatin1StringView("://")))
        site.prepend(QLatin1StringView("http://"));
    QString host = genericHost(site);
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
