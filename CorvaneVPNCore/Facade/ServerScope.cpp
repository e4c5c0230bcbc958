/*
 * Derives two things from one bundle setting: the suffix that keeps the stored data of different
 * servers apart, and the URL that requests go to. Both read it through parsedURL, but only
 * apiBaseURL falls back to the production URL; ServerScope::current passes the absence on, which
 * ends in the empty suffix.
 */
#include "Facade/ServerScope.h"

#include "Bundle/Bundle.h"

namespace corvane {

namespace {

const QString kBaseURLKey = QStringLiteral("CorvaneVPNAPIBaseURL");

// The URL a text names; absent for text that does not parse, the empty text included.
std::optional<QUrl> parsedURL(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

ServerScope::ServerScope(const std::optional<QUrl>& baseURL) {
    if (!baseURL)
        return;
    const QString host = baseURL->host(QUrl::FullyDecoded).toLower();
    if (host.isEmpty() || host == productionHost())
        return;
    suffix = QLatin1Char('.') + host;
    // QUrl reports -1 when no port is stated. Host "Test.Local" with port 8443 gives
    // ".test.local:8443".
    if (const int port = baseURL->port(); port >= 0)
        suffix += QLatin1Char(':') + QString::number(port);
}

ServerScope ServerScope::current() {
    return ServerScope(parsedURL(platform::Bundle::main().string(kBaseURLKey)));
}

QString ServerScope::productionHost() {
    return QStringLiteral("api.corvanevpn.com");
}

QUrl ServerScope::productionBaseURL() {
    return QUrl(QStringLiteral("https://api.corvanevpn.com/v1"));
}

QUrl apiBaseURL(const platform::Bundle& bundle) {
    return parsedURL(bundle.string(kBaseURLKey)).value_or(ServerScope::productionBaseURL());
}

} // namespace corvane
