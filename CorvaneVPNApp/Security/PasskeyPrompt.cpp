/*
 * Asks a security key for a passkey sign-in or a new passkey, and turns the answer into the values
 * the flows send on, or the failure into an AuthorizationError. Both requests take one path: the
 * relying party is checked, begin numbers the request, the key is awaited, and the outcome goes
 * through fail or checkCurrent. The generation number and the waiting flag are shared by both
 * kinds, so a newer request of either kind ends the older as canceled. The prompt may be destroyed
 * during the wait, so the code after it reaches the prompt through a QPointer.
 */
#include "Security/PasskeyPrompt.h"

#include "Security/RelyingParty.h"
#include "SignIn/AuthorizationError.h"

#include "Bundle/Bundle.h"
#include "Log/Logger.h"
#include "Passkeys/AttestationObject.h"
#include "Passkeys/ClientData.h"
#include "Passkeys/SecurityKey.h"

#include <QPointer>

namespace corvane {

using platform::passkeys::ClientData;
using platform::passkeys::SecurityKeyError;
using Code = AuthorizationError::Code;

namespace {

const platform::Logger& passkeyLog() {
    static const platform::Logger log(
        platform::Bundle::main().bundleIdentifier().value_or(QStringLiteral("com.hollin.corvanevpn")),
        QStringLiteral("passkey"));
    return log;
}

// A missing key and a cancelled request keep codes of their own; the other kinds, and a value
// outside the enumeration, become failed.
Code codeFor(SecurityKeyError::Kind kind) {
    switch (kind) {
    case SecurityKeyError::Kind::notAvailable:
        return Code::notHandled;
    case SecurityKeyError::Kind::cancelled:
        return Code::canceled;
    case SecurityKeyError::Kind::refused:
    case SecurityKeyError::Kind::timedOut:
    case SecurityKeyError::Kind::failed:
        break;
    }
    return Code::failed;
}

} // namespace

PasskeyPrompt::PasskeyPrompt(std::shared_ptr<platform::passkeys::SecurityKey> key, QUrl serviceURL,
                             QObject* parent)
    : QObject(parent), m_key(std::move(key)), m_serviceURL(std::move(serviceURL)) {}

// The waiting request's key is told to stop; its caller then gets `canceled`.
PasskeyPrompt::~PasskeyPrompt() {
    // Raised before the key is told to stop. A QPointer is cleared only later, in QObject's
    // destructor, so a request that resumes during the cancel would still find the prompt and can
    // tell only by the number that it is over.
    ++m_generation;
    if (m_waiting)
        m_key->cancel();
}

quint64 PasskeyPrompt::begin() {
    // Numbered first: the replaced request, told to stop, must already see that it is no longer
    // current when it ends.
    const quint64 generation = ++m_generation;
    // Remembered before the flag is set for the new request. If request 1 waits and request 2
    // begins, the number is 2 by the time the key is cancelled, so request 1 finds 2 instead of 1
    // and ends as canceled.
    const bool replacing = m_waiting;
    m_waiting = true;
    if (replacing)
        m_key->cancel();
    return generation;
}

void PasskeyPrompt::checkCurrent(const QPointer<PasskeyPrompt>& self, quint64 generation) {
    // The pointer is tested first, since the number can be read only while the prompt still
    // exists.
    if (!self || self->m_generation != generation)
        throw AuthorizationError(Code::canceled);
}

// Called before begin, so a refused request neither replaces the waiting one nor reaches the key.
// Its exception surfaces where the caller awaits the task.
void PasskeyPrompt::checkRelyingParty(const QString& relyingPartyID) const {
    if (RelyingParty::isService(relyingPartyID, m_serviceURL))
        return;
    passkeyLog().error(QStringLiteral("passkey request refused for relying party %1"),
                       {platform::publicValue(relyingPartyID)});
    throw AuthorizationError(Code::failed);
}

void PasskeyPrompt::fail(std::exception_ptr keyFailure, const QPointer<PasskeyPrompt>& self,
                         quint64 generation) {
    // Comes first, so that a replaced request ends as canceled whatever the key reported, and does
    // not clear the waiting flag that now belongs to the newer request.
    checkCurrent(self, generation);
    self->m_waiting = false;
    try {
        // Rethrown only to sort the failure by its type; this function always leaves by an
        // exception.
        std::rethrow_exception(keyFailure);
    } catch (const SecurityKeyError& error) {
        passkeyLog().error(QStringLiteral("passkey request failed: %1"),
                           {platform::publicValue(QString::fromUtf8(error.what()))});
        // Thrown from inside a handler, so the handlers beside it do not catch it and the code
        // chosen here reaches the caller.
        throw AuthorizationError(codeFor(error.kind));
    } catch (const std::exception& error) {
        passkeyLog().error(QStringLiteral("passkey request failed: %1"),
                           {platform::publicValue(QString::fromUtf8(error.what()))});
    } catch (...) {
        passkeyLog().error(QStringLiteral("passkey request failed"));
    }
    throw AuthorizationError(Code::failed);
}

QCoro::Task<PasskeyAssertion> PasskeyPrompt::assertion(PasskeyRequest request) {
    checkRelyingParty(request.relyingPartyID);
    const quint64 generation = begin();
    const QPointer<PasskeyPrompt> self(this);
    // A share of its own keeps the key alive through the wait, even if the prompt goes away with
    // its share.
    const std::shared_ptr<platform::passkeys::SecurityKey> key = m_key;
    // The key gets only the hash of these bytes, and its signature covers that hash. The same
    // bytes must therefore be returned below; building the JSON again could change them and spoil
    // the signature.
    const QByteArray clientData =
        ClientData::json(ClientData::Type::get, request.challenge, request.relyingPartyID);
    platform::passkeys::AssertionOptions options{request.relyingPartyID, ClientData::hash(clientData),
                                                 request.allowedCredentialIDs};

    std::optional<platform::passkeys::AssertionResponse> response;
    std::exception_ptr failure;
    try {
        QCoro::Task<platform::passkeys::AssertionResponse> asking = key->getAssertion(std::move(options));
        response = co_await std::move(asking);
    } catch (...) {
        // Kept for after the handler, where fail sorts it.
        failure = std::current_exception();
    }
    if (failure)
        fail(failure, self, generation);
    // An answer needs the check as well: one that arrives after the request was replaced is
    // dropped. It must also come before the next line, which uses the prompt.
    checkCurrent(self, generation);
    self->m_waiting = false;

    if (response->credentialID.isEmpty() || response->authenticatorData.isEmpty() ||
        response->signature.isEmpty())
        throw AuthorizationError(Code::invalidResponse);
    // A key may return no user handle; an empty one is passed on as absent, not as an empty value.
    std::optional<QByteArray> userHandle;
    if (!response->userHandle.isEmpty())
        userHandle = response->userHandle;
    co_return PasskeyAssertion{response->credentialID, clientData, response->authenticatorData,
                               response->signature, std::move(userHandle)};
}

QCoro::Task<PasskeyRegistration> PasskeyPrompt::registerPasskey(PasskeyRegistrationRequest request) {
    checkRelyingParty(request.relyingPartyID);
    // Draws on the same numbering as assertion, so starting a registration also ends a sign-in
    // that is still waiting.
    const quint64 generation = begin();
    const QPointer<PasskeyPrompt> self(this);
    const std::shared_ptr<platform::passkeys::SecurityKey> key = m_key;
    const QByteArray clientData =
        ClientData::json(ClientData::Type::create, request.challenge, request.relyingPartyID);
    platform::passkeys::CredentialOptions options{request.relyingPartyID, ClientData::hash(clientData),
                                                  request.userID, request.userName};

    std::optional<platform::passkeys::CredentialResponse> response;
    std::exception_ptr failure;
    try {
        QCoro::Task<platform::passkeys::CredentialResponse> creating =
            key->makeCredential(std::move(options));
        response = co_await std::move(creating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        fail(failure, self, generation);
    // As in assertion, this guards the use of the prompt below and keeps a replaced request from
    // clearing the newer one's flag.
    checkCurrent(self, generation);
    self->m_waiting = false;

    // No signature is looked for here: the attestation object built below is of the "none" kind
    // and needs only the authenticator data.
    if (response->credentialID.isEmpty() || response->authenticatorData.isEmpty())
        throw AuthorizationError(Code::invalidResponse);
    // A passkey made here lives on a security key: it goes with the key, reached the ways the key is.
    co_return PasskeyRegistration{response->credentialID, clientData,
                                  platform::passkeys::noneAttestationObject(response->authenticatorData),
                                  AuthenticatorAttachment::crossPlatform, response->transports};
}

} // namespace corvane
