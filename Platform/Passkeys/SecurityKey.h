#pragma once

// A FIDO2 security key as the passkey prompt uses it: one assertion or one new credential per
// call, over raw bytes. The caller builds the client data and passes only its hash, as a browser
// would; the key never sees the challenge itself.

#include <QCoroTask>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

namespace corvane::platform::passkeys {

// How a ceremony ended without an answer.
struct SecurityKeyError : std::exception {
    enum class Kind {
        notAvailable, // no security key is attached
        cancelled,    // the person or the caller stopped it
        refused,      // the key said no: no matching credential, a wrong PIN, an excluded credential
        timedOut,     // nobody touched the key in time
        failed        // anything else
    };

    explicit SecurityKeyError(Kind kind) : kind(kind) {}

    Kind kind;

    const char* what() const noexcept override;
};

struct AssertionOptions {
    QString relyingPartyID;
    QByteArray clientDataHash; // SHA-256 of the client data JSON
    QList<QByteArray> allowedCredentialIDs;
};

struct AssertionResponse {
    QByteArray credentialID;
    QByteArray authenticatorData; // raw bytes, not CBOR-wrapped
    QByteArray signature;
    QByteArray userHandle; // empty when the key gave none
};

struct CredentialOptions {
    QString relyingPartyID;
    QByteArray clientDataHash;
    QByteArray userID;
    QString userName;
};

struct CredentialResponse {
    QByteArray credentialID;
    QByteArray authenticatorData; // raw, with the attested credential data
    QStringList transports;       // how the key can be reached, as WebAuthn names them ("nfc", "usb"), sorted
};

// What the person is asked while a key works; the views fill these in. Both are called on the
// thread that started the ceremony.
struct SecurityKeyPrompts {
    // The key's PIN, or none when the person declines; gets the tries left, -1 when unknown.
    std::function<QCoro::Task<std::optional<QString>>(int triesLeft)> pin;
    // The key waits for a touch.
    std::function<void()> touch;
};

class SecurityKey {
public:
    virtual ~SecurityKey() = default;

    virtual QCoro::Task<AssertionResponse> getAssertion(AssertionOptions options) = 0;
    virtual QCoro::Task<CredentialResponse> makeCredential(CredentialOptions options) = 0;
    // Ends the running ceremony, if any, with `cancelled`; safe to call at any time.
    virtual void cancel() = 0;
};

} // namespace corvane::platform::passkeys
