#pragma once

// Passkey ceremonies: the service's options and the authenticator's answers, as raw bytes.

#include "Support/ValueHash.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// The service's options for an assertion.
struct PasskeyRequest {
    QString relyingPartyID;
    QByteArray challenge;
    QList<QByteArray> allowedCredentialIDs; // may be empty

    bool operator==(const PasskeyRequest&) const = default;
};

// The authenticator's answer to a PasskeyRequest.
struct PasskeyAssertion {
    QByteArray credentialID;
    QByteArray clientDataJSON; // exactly as signed
    QByteArray authenticatorData;
    QByteArray signature;
    std::optional<QByteArray> userHandle; // none when the authenticator returned none or an empty one

    bool operator==(const PasskeyAssertion&) const = default;
};

// The service's options for creating a passkey.
struct PasskeyRegistrationRequest {
    QString relyingPartyID;
    QByteArray challenge;
    QByteArray userID; // the user handle stored in the new credential
    QString userName;  // the account name the authenticator shows

    bool operator==(const PasskeyRegistrationRequest&) const = default;
};

// Where the authenticator that made a passkey lives: built into this computer, or a security key
// that can go from one computer to another.
enum class AuthenticatorAttachment { platform, crossPlatform };

template <>
inline constexpr auto enumCases<AuthenticatorAttachment> = std::to_array<EnumCase<AuthenticatorAttachment>>({
    {AuthenticatorAttachment::platform, "platform"},
    {AuthenticatorAttachment::crossPlatform, "cross-platform"},
});
template <> inline constexpr std::string_view enumName<AuthenticatorAttachment> = "AuthenticatorAttachment";

// A newly created passkey.
struct PasskeyRegistration {
    QByteArray credentialID;
    QByteArray clientDataJSON;
    QByteArray attestationObject;
    AuthenticatorAttachment attachment = AuthenticatorAttachment::crossPlatform;
    QStringList transports; // how the authenticator can be reached ("nfc", "usb"), sorted

    bool operator==(const PasskeyRegistration&) const = default;
};

inline size_t qHash(const PasskeyRequest& r, size_t seed = 0) {
    return hashFields(seed, r.relyingPartyID, r.challenge, r.allowedCredentialIDs);
}
inline size_t qHash(const PasskeyAssertion& a, size_t seed = 0) {
    return hashFields(seed, a.credentialID, a.clientDataJSON, a.authenticatorData, a.signature, a.userHandle);
}
inline size_t qHash(const PasskeyRegistrationRequest& r, size_t seed = 0) {
    return hashFields(seed, r.relyingPartyID, r.challenge, r.userID, r.userName);
}
inline size_t qHash(const PasskeyRegistration& r, size_t seed = 0) {
    return hashFields(seed, r.credentialID, r.clientDataJSON, r.attestationObject, r.attachment,
                      r.transports);
}

} // namespace corvane
