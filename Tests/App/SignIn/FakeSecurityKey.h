#pragma once

// A security key in memory that signs as a real one does: ES256 (P-256, SHA-256) credentials
// made with OpenSSL, authenticator data laid out as WebAuthn has it, so that what reaches the
// service can be verified like a real key's answer.

#include "Passkeys/SecurityKey.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <coroutine>

#include <memory>
#include <optional>

namespace corvane::signintest {

class FakeSecurityKey : public platform::passkeys::SecurityKey {
public:
    FakeSecurityKey();
    ~FakeSecurityKey() override;

    // The next ceremony fails with this.
    std::optional<platform::passkeys::SecurityKeyError::Kind> failure;
    // The next ceremonies wait until released or cancelled.
    bool holds = false;
    // The next assertion comes back without a signature.
    bool dropsSignature = false;

    QList<platform::passkeys::AssertionOptions> assertionRequests;
    QList<platform::passkeys::CredentialOptions> credentialRequests;
    int cancels = 0;

    // Answers every held ceremony.
    void release();
    // Adds a credential for the relying party, as an earlier registration would have.
    QByteArray enrol(const QString& relyingPartyID, const QByteArray& userID);
    // Whether the signature is the credential's over the authenticator data and the client data.
    bool verifies(const QByteArray& credentialID, const QByteArray& authenticatorData,
                  const QByteArray& clientDataJSON, const QByteArray& signature) const;
    // The authenticator data of the last credential made.
    QByteArray lastCredentialData() const { return m_lastCredentialData; }

    QCoro::Task<platform::passkeys::AssertionResponse>
    getAssertion(platform::passkeys::AssertionOptions options) override;
    QCoro::Task<platform::passkeys::CredentialResponse>
    makeCredential(platform::passkeys::CredentialOptions options) override;
    void cancel() override;

    struct Credential;

    struct Hold;

private:
    // Waits for release() or cancel(); throws `cancelled` for the latter.
    QCoro::Task<> waitIfHeld();
    // Ends every held ceremony, as cancelled or not.
    void endHolds(bool cancelled);
    QByteArray sign(const Credential& credential, const QByteArray& data) const;

    QList<std::shared_ptr<Hold>> m_holds;
    QHash<QByteArray, std::shared_ptr<Credential>> m_credentials;
    QByteArray m_lastCredentialData;
    quint32 m_counter = 0;
};

} // namespace corvane::signintest
