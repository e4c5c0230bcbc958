/*
 * Answers passkey requests from key pairs held in memory, with signatures that can be checked
 * afterwards. Each request is recorded first, then waits if holds is set, then fails with the
 * chosen failure or is answered from the stored credentials. A held request is parked as a
 * coroutine handle in m_holds, and release() or cancel() resumes it inside their own call.
 * Credentials come from enrol(), called by a test or by makeCredential(), and verifies() later
 * checks a signature against the same stored key.
 */
#include "FakeSecurityKey.h"

#include "Passkeys/Cbor.h"

#include <QCryptographicHash>
#include <QUuid>

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <stdexcept>
#include <utility>

namespace corvane::signintest {

using platform::passkeys::AssertionOptions;
using platform::passkeys::AssertionResponse;
using platform::passkeys::CborWriter;
using platform::passkeys::CredentialOptions;
using platform::passkeys::CredentialResponse;
using platform::passkeys::SecurityKeyError;

// Owns the OpenSSL key and is kept behind a shared_ptr, since a copy of the struct would free the
// same key twice. Freeing null does nothing, so a credential whose key generation failed can be
// destroyed too.
struct FakeSecurityKey::Credential {
    QString relyingPartyID;
    QByteArray userID;
    EVP_PKEY* key = nullptr;

    ~Credential() { EVP_PKEY_free(key); }
};

namespace {

QByteArray sha256(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

// Writes the highest byte first: bigEndian(32, 2) shifts by 8, then by 0, and gives 00 20. The
// width must not exceed 4, the size of the value.
QByteArray bigEndian(quint32 value, int width) {
    QByteArray out;
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xff));
    return out;
}

// The credential's public key as COSE: EC2, ES256, P-256, x and y.
QByteArray coseKey(EVP_PKEY* key) {
    // An uncompressed P-256 point is one leading byte, then 32 bytes of x and 32 of y. Checking
    // for exactly 65 rejects a compressed point of 33 bytes, which the offsets below would
    // misread.
    unsigned char point[65];
    size_t length = 0;
    if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point, &length) != 1 ||
        length != 65)
        throw std::runtime_error("no public key");
    const QByteArray raw(reinterpret_cast<const char*>(point), 65);
    CborWriter writer;
    // The map announces five pairs, so adding or dropping a pair means changing that number. The
    // keys run 1, 3, -1, -2, -3, the canonical order.
    writer.map(5).integer(1).integer(2).integer(3).integer(-7).integer(-1).integer(1);
    writer.integer(-2).bytes(raw.mid(1, 32)).integer(-3).bytes(raw.mid(33, 32));
    return writer.data();
}

} // namespace

FakeSecurityKey::FakeSecurityKey() = default;
FakeSecurityKey::~FakeSecurityKey() = default;

// A held ceremony: resumed by release() or cancel(), at once, as a key answers.
struct FakeSecurityKey::Hold {
    // Tells await_ready() that there is nothing left to wait for.
    bool ended = false;
    bool cancelled = false;
    // Null until the request suspends, and null again once it is resumed.
    std::coroutine_handle<> waiter;
};

namespace {

// Awaits a hold that the awaiting frame keeps alive. Trivial to copy and destroy: the task's
// await_transform copies it, and GCC 12 may destroy such temporaries twice.
struct HoldAwaiter {
    FakeSecurityKey::Hold* hold;

    bool await_ready() const noexcept { return hold->ended; }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { hold->waiter = handle; }
    void await_resume() const noexcept {}
};

} // namespace

void FakeSecurityKey::endHolds(bool cancelled) {
    // Empties the member list before anything is resumed: a resumed request may start another
    // ceremony, which would append to the list while it is being walked. The local list also keeps
    // each hold alive if its coroutine finishes during the loop.
    const QList<std::shared_ptr<Hold>> holds = std::exchange(m_holds, {});
    for (const std::shared_ptr<Hold>& hold : holds) {
        // Both flags must be set before resume(), because waitIfHeld() reads cancelled before that
        // call returns.
        hold->ended = true;
        hold->cancelled = cancelled;
        if (hold->waiter)
            std::exchange(hold->waiter, nullptr).resume();
    }
}

// Leaves holds as it is, so while that is true the next request waits again.
void FakeSecurityKey::release() {
    endHolds(false);
}

void FakeSecurityKey::cancel() {
    // Counts each call, even when no request is held.
    ++cancels;
    endHolds(true);
}

QCoro::Task<> FakeSecurityKey::waitIfHeld() {
    if (!holds)
        co_return;
    const auto hold = std::make_shared<Hold>();
    m_holds.append(hold);
    const HoldAwaiter awaiter{hold.get()};
    co_await awaiter;
    // Thrown before the caller looks at failure, so a cancelled request reports the cancellation
    // whatever failure is set.
    if (hold->cancelled)
        throw SecurityKeyError(SecurityKeyError::Kind::cancelled);
}

QByteArray FakeSecurityKey::enrol(const QString& relyingPartyID, const QByteArray& userID) {
    auto credential = std::make_shared<Credential>();
    credential->relyingPartyID = relyingPartyID;
    credential->userID = userID;
    credential->key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (!credential->key)
        throw std::runtime_error("no key made");
    // Two UUIDs of 16 bytes each make a 32-byte ID.
    const QByteArray id = QUuid::createUuid().toRfc4122() + QUuid::createUuid().toRfc4122();
    m_credentials.insert(id, credential);
    // User present, user verified, attested credential data follows.
    m_lastCredentialData = sha256(relyingPartyID.toUtf8()) + char(0x45) + bigEndian(0, 4) +
                           QByteArray(16, '\0') + bigEndian(static_cast<quint32>(id.size()), 2) + id +
                           coseKey(credential->key);
    return id;
}

QByteArray FakeSecurityKey::sign(const Credential& credential, const QByteArray& data) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t length = 0;
    QByteArray signature;
    // The first EVP_DigestSign call has no output buffer and only reports the largest size the
    // signature may need.
    if (EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, credential.key) == 1 &&
        EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<size_t>(data.size())) == 1) {
        signature.resize(static_cast<qsizetype>(length));
        // An ECDSA signature in DER varies in length, so the second call reports the true length
        // and the buffer is cut to it. A failure leaves an empty signature.
        if (EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                           reinterpret_cast<const unsigned char*>(data.constData()),
                           static_cast<size_t>(data.size())) == 1)
            signature.resize(static_cast<qsizetype>(length));
        else
            signature.clear();
    }
    EVP_MD_CTX_free(context);
    return signature;
}

bool FakeSecurityKey::verifies(const QByteArray& credentialID, const QByteArray& authenticatorData,
                               const QByteArray& clientDataJSON, const QByteArray& signature) const {
    const auto credential = m_credentials.value(credentialID);
    if (!credential)
        return false;
    // Hashes the client data again from the JSON, so a signature made over any other JSON fails.
    const QByteArray data = authenticatorData + sha256(clientDataJSON);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool good = EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, credential->key) == 1 &&
                      EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.constData()),
                                       static_cast<size_t>(signature.size()),
                                       reinterpret_cast<const unsigned char*>(data.constData()),
                                       static_cast<size_t>(data.size())) == 1;
    EVP_MD_CTX_free(context);
    return good;
}

QCoro::Task<AssertionResponse> FakeSecurityKey::getAssertion(AssertionOptions options) {
    // Recorded before the wait, so a test can inspect a request that is still held.
    assertionRequests.append(options);
    QCoro::Task<> waiting = waitIfHeld();
    co_await std::move(waiting);
    if (failure)
        throw SecurityKeyError(*failure);
    // QHash has no fixed order, so when several credentials fit, any of them may answer. An empty
    // list of allowed IDs admits every credential of the relying party.
    for (auto it = m_credentials.cbegin(); it != m_credentials.cend(); ++it) {
        if (it.value()->relyingPartyID != options.relyingPartyID)
            continue;
        if (!options.allowedCredentialIDs.isEmpty() && !options.allowedCredentialIDs.contains(it.key()))
            continue;
        // 0x05 is user present (0x01) plus user verified (0x04). The counter is raised first, so
        // the first assertion carries 1; all credentials share it.
        const QByteArray authenticatorData =
            sha256(options.relyingPartyID.toUtf8()) + char(0x05) + bigEndian(++m_counter, 4);
        const QByteArray signature =
            dropsSignature ? QByteArray() : sign(*it.value(), authenticatorData + options.clientDataHash);
        co_return AssertionResponse{it.key(), authenticatorData, signature, it.value()->userID};
    }
    throw SecurityKeyError(SecurityKeyError::Kind::refused);
}

QCoro::Task<CredentialResponse> FakeSecurityKey::makeCredential(CredentialOptions options) {
    credentialRequests.append(options);
    QCoro::Task<> waiting = waitIfHeld();
    co_await std::move(waiting);
    if (failure)
        throw SecurityKeyError(*failure);
    // enrol() also sets m_lastCredentialData, so it must run before the response is built.
    const QByteArray id = enrol(options.relyingPartyID, options.userID);
    co_return CredentialResponse{id, m_lastCredentialData, {QStringLiteral("nfc"), QStringLiteral("usb")}};
}

} // namespace corvane::signintest
