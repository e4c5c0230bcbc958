#pragma once

#include <QByteArray>
#include <QString>

namespace corvane::platform::passkeys {

// The client data that a key's signature covers (through its hash), as a browser serialises it:
// type, challenge in base64url without padding, origin "https://" + the relying party, not
// cross-origin. The relying-party id must already be a checked host name.
struct ClientData {
    enum class Type { get, create };

    static QByteArray json(Type type, const QByteArray& challenge, const QString& relyingPartyID);
    static QByteArray hash(const QByteArray& json);
};

} // namespace corvane::platform::passkeys
