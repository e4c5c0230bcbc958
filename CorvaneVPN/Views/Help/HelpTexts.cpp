/*
 * Turns bundle settings into the support address and chat link, and composes the mail link from
 * values the caller supplies, keeping no state between calls.
 */
#include "Views/Help/HelpTexts.h"

#include "Bundle/Bundle.h"

#include <QUrlQuery>

namespace corvane {

namespace T = HelpTexts;

QString T::supportAddress(const platform::Bundle& bundle) {
    const auto configured = bundle.string(QStringLiteral("CorvaneVPNSupportEmail"));
    // An empty setting counts as a missing one, so the result is never an empty address.
    return configured && !configured->isEmpty() ? *configured : QStringLiteral("support@corvanevpn.com");
}

std::optional<QUrl> T::supportChatURL(const platform::Bundle& bundle) {
    const auto configured = bundle.string(QStringLiteral("CorvaneVPNSupportChatURL"));
    if (!configured)
        return std::nullopt;
    const QUrl url(*configured, QUrl::StrictMode);
    // A setting such as "example/chat" has no scheme and is refused as relative; one with the
    // scheme ftp is absolute but is refused by the scheme test.
    if (!url.isValid() || url.isRelative() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return std::nullopt;
    return url;
}

QUrl T::mailURL(const QString& address, const QString& versionText, const QString& systemName) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("CorvaneVPN for Linux"));
    // The two-argument arg fills both places in one pass, so a "%2" inside the version text would
    // not be replaced by the system name.
    query.addQueryItem(QStringLiteral("body"),
                       QStringLiteral("\n\n\u2014\nCorvaneVPN %1, %2").arg(versionText, systemName));
    url.setQuery(query.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!url.isValid())
        return QUrl(QStringLiteral("mailto:") + address);
    return url;
}

} // namespace corvane
