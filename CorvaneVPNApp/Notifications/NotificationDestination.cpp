/*
 * Maps links to places in the application. fromURL() writes its URL out and passes it to
 * fromLink(), which chooses by scheme: app links are read by their host in appLink(), and https
 * links go through dashboardLink(), falling back to a web destination when that finds no page.
 * Nothing is stored between calls.
 */
#include "NotificationDestination.h"

#include "Links/LinkParts.h"

#include <QStringList>
#include <QUrlQuery>

namespace corvane {

namespace {

// The path's decoded components, a leading "/" counting as the first one (as URL parsers of the
// desktop platforms split it).
QStringList pathComponents(const QString& decodedPath) {
    // "/security" gives "/" and "security". Empty parts are skipped, so doubled or trailing
    // slashes add nothing.
    QStringList components;
    if (decodedPath.startsWith(QLatin1Char('/')))
        components.append(QStringLiteral("/"));
    components.append(decodedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts));
    return components;
}

// Read from the link as written: its host is compared in exact case.
NotificationDestination appLink(const LinkParts& link) {
    using D = NotificationDestination;
    const QString host = link.host();
    if (host == QLatin1String("referrals"))
        return D::invite();
    if (host == QLatin1String("account")) {
        const QStringList components = pathComponents(QUrl::fromPercentEncoding(link.path.toUtf8()));
        if (components.size() >= 2)
            if (const auto page = fromRawValue<AccountPage>(components[1]))
                return D::account(*page);
    }
    if (host == QLatin1String("locations"))
        return D::screen(Screen::locations);
    if (host == QLatin1String("dedicated-ips"))
        return D::screen(Screen::dedicatedIPs);
    if (host == QLatin1String("devices"))
        return D::screen(Screen::devices);
    if (host == QLatin1String("notifications"))
        return D::screen(Screen::notifications);
    for (const char* user : {"account", "billing", "plans", "user"})
        if (host == QLatin1String(user))
            return D::screen(Screen::user);
    return D::screen(Screen::connect);
}

AccountPage settingsTab(const QUrl& url) {
    // The first "tab" item decides and later ones are ignored: "?tab=privacy&tab=security" gives
    // privacy. An unknown value or no tab gives the profile page.
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (name != QLatin1String("tab"))
            continue;
        if (value == QLatin1String("security"))
            return AccountPage::security;
        if (value == QLatin1String("privacy"))
            return AccountPage::privacy;
        return AccountPage::profile;
    }
    return AccountPage::profile;
}

std::optional<NotificationDestination> dashboardLink(const QUrl& url, const QUrl& dashboard) {
    using D = NotificationDestination;
    const QString host = url.host();
    const QString dashboardHost = dashboard.host();
    // The empty tests matter because two missing hosts would otherwise compare equal and pass for
    // the dashboard.
    if (host.isEmpty() || dashboardHost.isEmpty() || host.toLower() != dashboardHost.toLower())
        return std::nullopt;
    QStringList segments = pathComponents(url.path(QUrl::FullyDecoded));
    // Without the root entry the first segment is the page name: "/settings/x" leaves "settings"
    // and "x", and only "settings" is looked at.
    segments.removeAll(QStringLiteral("/"));
    if (segments.isEmpty())
        return std::nullopt;
    const QString& first = segments.first();
    if (first == QLatin1String("settings"))
        return D::account(settingsTab(url));
    if (first == QLatin1String("dedicated-ips"))
        return D::screen(Screen::dedicatedIPs);
    if (first == QLatin1String("devices"))
        return D::screen(Screen::devices);
    if (first == QLatin1String("billing") || first == QLatin1String("plans"))
        return D::screen(Screen::user);
    if (first == QLatin1String("referrals") || first == QLatin1String("invite"))
        return D::invite();
    if (first == QLatin1String("notifications"))
        return D::screen(Screen::notifications);
    // A dashboard page with no counterpart here is left to the caller, which opens it as a web
    // link.
    return std::nullopt;
}

} // namespace

std::optional<NotificationDestination> NotificationDestination::fromURL(const std::optional<QUrl>& url,
                                                                        const QUrl& dashboard) {
    if (!url)
        return std::nullopt;
    // Fully encoded text keeps percent escapes intact for the second parse in fromLink().
    return fromLink(url->toString(QUrl::FullyEncoded), dashboard);
}

std::optional<NotificationDestination> NotificationDestination::fromLink(const QString& link,
                                                                         const QUrl& dashboard) {
    const QUrl url(link);
    // The link is parsed twice: QUrl checks that it is valid and serves web links, while the split
    // parts keep the scheme and host in their original case.
    const std::optional<LinkParts> parts = LinkParts::split(link);
    if (!url.isValid() || !parts)
        return std::nullopt;
    if (parts->scheme == QLatin1String("https"))
        return dashboardLink(url, dashboard).value_or(web(url));
    if (parts->scheme == QLatin1String("corvanevpn"))
        return appLink(*parts);
    return std::nullopt;
}

} // namespace corvane
