#include "Passkeys/ClientData.h"

#include <QCryptographicHash>

namespace corvane::platform::passkeys {

QByteArray ClientData::json(Type type, const QByteArray& challenge, const QString& relyingPartyID) {
    // Written by hand to keep the members in the order browsers use; no member needs escaping:
    // base64url and a checked host name hold no quote or backslash.
    const QByteArray encoded =
        challenge.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QByteArray(R"({"type":")") + (type == Type::get ? "webauthn.get" : "webauthn.create") +
           R"(","challenge":")" + encoded + R"(","origin":"https://)" + relyingPartyID.toUtf8() +
           R"(","crossOrigin":false})";
}

QByteArray ClientData::hash(const QByteArray& json) {
    return QCryptographicHash::hash(json, QCryptographicHash::Sha256);
}

} // namespace corvane::platform::passkeys
