#pragma once

#include <QString>
#include <QUrl>

namespace corvane::RelyingParty {

// Whether a passkey ceremony may run for `relyingPartyID`: only for the service's own domain,
// the host of `serviceURL` or a registrable domain it belongs to (never a public suffix such as
// "com"), written in lower-case host-name characters. Anything else the service might send is
// refused before a key is touched, as the operating system does for apps through their
// associated domains.
bool isService(const QString& relyingPartyID, const QUrl& serviceURL);

} // namespace corvane::RelyingParty
