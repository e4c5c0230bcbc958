/*
 * Decides whether a passkey ceremony may run under a given ID. The ID must be the host of the
 * service's address or a parent domain of it. A parent is put to Qt's cookie rules last, since the
 * text checks before that would let a public suffix through.
 */
#include "Security/RelyingParty.h"

#include <QHostAddress>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace corvane::RelyingParty {

namespace {

// Qt's cookie rules know the public suffixes: a cookie for a suffix such as "co.uk" is refused.
class SuffixRules final : public QNetworkCookieJar {
public:
    bool isRegistrable(const QString& domain, const QString& host) const {
        QNetworkCookie cookie;
        cookie.setDomain(QLatin1Char('.') + domain);
        return validateCookie(cookie, QUrl(QStringLiteral("https://") + host));
    }
};

bool isHostName(const QString& text) {
    if (text.isEmpty() || text.size() > 253 || text.startsWith(QLatin1Char('.')) ||
        text.endsWith(QLatin1Char('.')) || text.contains(QLatin1String("..")))
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.'))
            return false;
    }
    return true;
}

} // namespace

bool isService(const QString& relyingPartyID, const QUrl& serviceURL) {
    const QString host = serviceURL.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty() || !isHostName(relyingPartyID))
        return false;
    if (relyingPartyID == host)
        return true;
    // An address has no parent domains.
    if (!QHostAddress(host).isNull())
        return false;
    // With the host "api.example.co.uk", both "example.co.uk" and "co.uk" get past this line, and
    // the cookie rules then refuse the second. The dot put in front keeps "ple.co.uk" from
    // matching.
    if (!host.endsWith(QLatin1Char('.') + relyingPartyID) || !relyingPartyID.contains(QLatin1Char('.')))
        return false;
    return SuffixRules().isRegistrable(relyingPartyID, host);
}

} // namespace corvane::RelyingParty
