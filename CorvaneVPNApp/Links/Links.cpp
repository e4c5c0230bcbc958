/*
 * Builds dashboard and web site addresses. The dashboard's base is read from the main bundle on
 * first use and then kept; page paths are joined onto either base.
 */
#include "Links/Links.h"

#include "Bundle/Bundle.h"

namespace corvane {

QUrl Links::builtInDashboard() {
    return QUrl(QStringLiteral("https://corvanevpn.com/account"));
}

QUrl Links::dashboardFrom(const platform::Bundle& bundle) {
    if (const auto text = bundle.string(QStringLiteral("CorvaneVPNDashboardURL")); text && !text->isEmpty()) {
        // No further check: an address without a scheme or host is the callers' to refuse.
        if (const QUrl url(*text, QUrl::StrictMode); url.isValid())
            return url;
    }
    return builtInDashboard();
}

QUrl Links::dashboard() {
    static const QUrl url = dashboardFrom(platform::Bundle::main());
    return url;
}

QUrl Links::website() {
    return QUrl(QStringLiteral("https://corvanevpn.com"));
}

QUrl Links::joined(const QUrl& base, const QString& path) {
    // One leading "/" goes, as the base path supplies the separator: "/account" and "/plans" give
    // "/account/plans".
    const QString component = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    QString basePath = base.path(QUrl::FullyDecoded);
    if (!basePath.endsWith(QLatin1Char('/')))
        basePath += QLatin1Char('/');
    QUrl url = base;
    // DecodedMode matches the decoded read above: a "%" in the path is taken literally, and a "?"
    // stays part of the path.
    url.setPath(basePath + component, QUrl::DecodedMode);
    return url;
}

QUrl Links::dashboard(const QString& path) {
    return joined(dashboard(), path);
}

QUrl Links::website(const QString& path) {
    return joined(website(), path);
}

} // namespace corvane
