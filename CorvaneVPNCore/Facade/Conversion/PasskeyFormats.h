#pragma once

// The passkey prompt works with bytes, the service with WebAuthn-shaped JSON whose byte strings
// are unpadded base64url text. These are the conversions both ways.

#include "API/Schemas/Schema.h"
#include "Models/SignIn/Passkey.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace corvane::passkey {

// Unpadded base64url of the bytes.
QString base64URL(const QByteArray& bytes);
// Bytes of base64url or standard base64 text, padded or not; absent when the text is not base64.
std::optional<QByteArray> bytesFromBase64URL(QStringView text);

// The options of an assertion or a registration, from the options answer's "data". A missing or
// mistyped key fails with the JSON reading failure; an undecodable challenge or user id fails
// with the "unexpected_response" problem "The passkey request was malformed".
PasskeyRequest assertionRequest(const QJsonObject& options);
PasskeyRegistrationRequest registrationRequest(const QJsonObject& options);

// A credential as the service takes it: the credential id text and the object that carries it.
struct CredentialJSON {
    QString credentialID;
    Components::Schemas::JsonObjectPayload object;
};

CredentialJSON assertionJSON(const PasskeyAssertion& assertion);
CredentialJSON registrationJSON(const PasskeyRegistration& registration);

} // namespace corvane::passkey
