/*
 * Agrees on a session key and encrypts with it, reaching libcrypto through the table that
 * libCrypto() returns. SessionKeyExchange::begin() makes a key pair, publicKey() gives the half to
 * send, and finish() combines the peer's half with the private one and runs the result through
 * deriveKey() into a SessionKey. That key's seal() and open() share crypt() for the two
 * directions. Failures come back as an empty optional, or as an empty array from publicKey().
 */
#include "Keychain/SessionCrypto.h"

#include "Keychain/LibCrypto.h"

#include <openssl/core_names.h>

namespace corvane::platform::keychain {

namespace {

constexpr int kIvLength = 16;
constexpr int kBlockLength = 16;

// libcrypto keeps state per thread (its errors, its random generators) until the thread ends. Our
// callers are pool threads, which may end after the library's own clean-up at exit has gone: each
// call leaves none behind instead.
class ThreadStateEnd {
public:
    explicit ThreadStateEnd(const LibCrypto& crypto) : m_crypto(crypto) {}
    // Runs when the enclosing function returns, after the objects declared later are gone, so
    // libcrypto calls in their destructors are covered too.
    ~ThreadStateEnd() { m_crypto.OPENSSL_thread_stop(); }
    ThreadStateEnd(const ThreadStateEnd&) = delete;
    ThreadStateEnd& operator=(const ThreadStateEnd&) = delete;

private:
    const LibCrypto& m_crypto;
};

// The group's domain parameters, with the given public key when there is one.
EVP_PKEY* groupKey(const LibCrypto& crypto, const QByteArray* publicKey) {
    // Everything is allocated first and checked in one condition, so a single run of frees serves
    // success and failure alike; libcrypto's free functions accept null.
    BIGNUM* prime = crypto.BN_get_rfc2409_prime_1024(nullptr);
    BIGNUM* generator = crypto.BN_new();
    BIGNUM* value = publicKey
                        ? crypto.BN_bin2bn(reinterpret_cast<const unsigned char*>(publicKey->constData()),
                                           int(publicKey->size()), nullptr)
                        : nullptr;
    OSSL_PARAM_BLD* builder = crypto.OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* context = crypto.EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr);
    // A null value is right when no public key was given, but a failed conversion when one was.
    // Without that test the failure would yield bare parameters in place of the peer's key.
    if (prime && generator && builder && context && (value || !publicKey) &&
        crypto.BN_set_word(generator, 2) &&
        crypto.OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_FFC_P, prime) &&
        crypto.OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_FFC_G, generator) &&
        (!value || crypto.OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_PUB_KEY, value)) &&
        (params = crypto.OSSL_PARAM_BLD_to_param(builder)) && crypto.EVP_PKEY_fromdata_init(context) > 0)
        crypto.EVP_PKEY_fromdata(context, &key, value ? EVP_PKEY_PUBLIC_KEY : EVP_PKEY_KEY_PARAMETERS,
                                 params);
    // The builder only refers to the numbers until OSSL_PARAM_BLD_to_param() copies them, so they
    // are freed after that call.
    crypto.EVP_PKEY_CTX_free(context);
    crypto.OSSL_PARAM_free(params);
    crypto.OSSL_PARAM_BLD_free(builder);
    crypto.BN_free(value);
    crypto.BN_free(generator);
    crypto.BN_free(prime);
    return key;
}

// HKDF-SHA-256 of the shared secret, no salt, no info.
bool deriveKey(const LibCrypto& crypto, const QByteArray& secret, std::array<unsigned char, 16>* key) {
    EVP_KDF* kdf = crypto.EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    EVP_KDF_CTX* context = kdf ? crypto.EVP_KDF_CTX_new(kdf) : nullptr;
    // The parameter takes a non-const pointer, hence the local array; the length 0 below has the
    // string measured.
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {
        crypto.OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        crypto.OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<char*>(secret.constData()),
                                                 size_t(secret.size())),
        crypto.OSSL_PARAM_construct_end()};
    // The size of the key array sets how many bytes HKDF yields, here 16.
    const bool derived = context && crypto.EVP_KDF_derive(context, key->data(), key->size(), params) > 0;
    crypto.EVP_KDF_CTX_free(context);
    crypto.EVP_KDF_free(kdf);
    return derived;
}

// AES-128-CBC with PKCS#7 padding, one way or the other.
std::optional<QByteArray> crypt(const LibCrypto& crypto, const unsigned char* key, const QByteArray& iv,
                                const QByteArray& input, bool encrypt) {
    EVP_CIPHER_CTX* context = crypto.EVP_CIPHER_CTX_new();
    if (!context)
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes encrypt to 32 in a buffer
    // of 36, and 16 bytes to 32 in a buffer of 32.
    QByteArray output(input.size() + kBlockLength, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int last = 0;
    const bool done = crypto.EVP_CipherInit_ex(context, crypto.EVP_aes_128_cbc(), nullptr, key,
                                               reinterpret_cast<const unsigned char*>(iv.constData()),
                                               encrypt ? 1 : 0) > 0 &&
                      crypto.EVP_CipherUpdate(context, out, &written,
                                              reinterpret_cast<const unsigned char*>(input.constData()),
                                              int(input.size())) > 0 &&
                      crypto.EVP_CipherFinal_ex(context, out + written, &last) > 0;
    crypto.EVP_CIPHER_CTX_free(context);
    // What is cut off may hold a decrypted block.
    const qsizetype length = done ? written + last : 0;
    // Decrypting 32 bytes to 20 uses a buffer of 48, whose last 28 are wiped here; after a failure
    // the length is 0 and the whole buffer is. Truncating alone would leave the bytes in memory.
    crypto.OPENSSL_cleanse(out + length, size_t(output.size() - length));
    if (!done)
        return std::nullopt;
    output.truncate(length);
    return output;
}

} // namespace

SessionKey::~SessionKey() {
    // A key can be built from bytes without libcrypto, so the table may be null here.
    if (const LibCrypto* crypto = libCrypto())
        crypto->OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
}

// Moving an array copies it, so the source is wiped at once rather than holding a second copy
// until its destructor runs.
SessionKey::SessionKey(SessionKey&& other) noexcept : m_bytes(other.m_bytes) {
    if (const LibCrypto* crypto = libCrypto())
        crypto->OPENSSL_cleanse(other.m_bytes.data(), other.m_bytes.size());
}

std::optional<SessionKey::Sealed> SessionKey::seal(const QByteArray& plainText) const {
    const LibCrypto* crypto = libCrypto();
    if (!crypto)
        return std::nullopt;
    const ThreadStateEnd threadState(*crypto);
    QByteArray iv(kIvLength, Qt::Uninitialized);
    // RAND_bytes reports failure as 0 or -1, so a plain truth test would let -1 through.
    if (crypto->RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvLength) != 1)
        return std::nullopt;
    std::optional<QByteArray> cipherText = crypt(*crypto, m_bytes.data(), iv, plainText, true);
    if (!cipherText)
        return std::nullopt;
    return Sealed{iv, *std::move(cipherText)};
}

std::optional<QByteArray> SessionKey::open(const QByteArray& iv, const QByteArray& cipherText) const {
    const LibCrypto* crypto = libCrypto();
    // The cipher reads 16 bytes of IV whatever the array holds, so a shorter one must stop here.
    // Padded text fills at least one whole block: 32 bytes pass, 0 and 20 don't.
    if (!crypto || iv.size() != kIvLength || cipherText.isEmpty() || cipherText.size() % kBlockLength != 0)
        return std::nullopt;
    const ThreadStateEnd threadState(*crypto);
    return crypt(*crypto, m_bytes.data(), iv, cipherText, false);
}

std::optional<SessionKeyExchange> SessionKeyExchange::begin() {
    const LibCrypto* crypto = libCrypto();
    if (!crypto)
        return std::nullopt;
    const ThreadStateEnd threadState(*crypto);
    EVP_PKEY* group = groupKey(*crypto, nullptr);
    EVP_PKEY_CTX* context = group ? crypto->EVP_PKEY_CTX_new_from_pkey(nullptr, group, nullptr) : nullptr;
    EVP_PKEY* key = nullptr;
    // The key stays null when any step fails, so the one test after the frees covers them all.
    if (context && crypto->EVP_PKEY_keygen_init(context) > 0)
        crypto->EVP_PKEY_generate(context, &key);
    crypto->EVP_PKEY_CTX_free(context);
    crypto->EVP_PKEY_free(group);
    if (!key)
        return std::nullopt;
    return SessionKeyExchange(key);
}

// A key comes only from begin(), which had the library, so the table is there to free it with; a
// moved-from exchange has no key.
SessionKeyExchange::~SessionKeyExchange() {
    // Freeing a key clears its private half.
    if (m_key)
        libCrypto()->EVP_PKEY_free(m_key);
}

SessionKeyExchange::SessionKeyExchange(SessionKeyExchange&& other) noexcept : m_key(other.m_key) {
    // Leaves the key with one owner, or both destructors would free it. publicKey() and finish()
    // must not be called on the emptied object.
    other.m_key = nullptr;
}

QByteArray SessionKeyExchange::publicKey() const {
    const LibCrypto& crypto = *libCrypto();
    const ThreadStateEnd threadState(crypto);
    BIGNUM* value = nullptr;
    if (crypto.EVP_PKEY_get_bn_param(m_key, OSSL_PKEY_PARAM_PUB_KEY, &value) <= 0)
        return {};
    // Rounds up to whole bytes: 1024 bits give 128 bytes and 1016 bits give 127, as leading zero
    // bytes aren't written.
    QByteArray bytes((crypto.BN_num_bits(value) + 7) / 8, Qt::Uninitialized);
    crypto.BN_bn2bin(value, reinterpret_cast<unsigned char*>(bytes.data()));
    crypto.BN_free(value);
    return bytes;
}

std::optional<SessionKey> SessionKeyExchange::finish(const QByteArray& peerPublicKey) const {
    const LibCrypto& crypto = *libCrypto();
    const ThreadStateEnd threadState(crypto);
    EVP_PKEY* peer = peerPublicKey.isEmpty() ? nullptr : groupKey(crypto, &peerPublicKey);
    EVP_PKEY_CTX* context = peer ? crypto.EVP_PKEY_CTX_new_from_pkey(nullptr, m_key, nullptr) : nullptr;
    size_t length = 0;
    // The whole prime's length, leading zeros kept, as the service pads it.
    const bool sized = context && crypto.EVP_PKEY_derive_init(context) > 0 &&
                       crypto.EVP_PKEY_CTX_set_dh_pad(context, 1) > 0 &&
                       crypto.EVP_PKEY_derive_set_peer(context, peer) > 0 &&
                       crypto.EVP_PKEY_derive(context, nullptr, &length) > 0;
    // The derive call without a buffer only reported the length; the next one fills the buffer and
    // sets the length again.
    QByteArray secret(qsizetype(sized ? length : 0), Qt::Uninitialized);
    const bool agreed = sized && crypto.EVP_PKEY_derive(
                                     context, reinterpret_cast<unsigned char*>(secret.data()), &length) > 0;
    crypto.EVP_PKEY_CTX_free(context);
    crypto.EVP_PKEY_free(peer);
    std::array<unsigned char, 16> key{};
    if (agreed)
        secret.truncate(qsizetype(length));
    const bool derived = agreed && deriveKey(crypto, secret, &key);
    crypto.OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    if (!derived) {
        crypto.OPENSSL_cleanse(key.data(), key.size());
        return std::nullopt;
    }
    SessionKey sessionKey(key);
    // The session key has its own copy by now. Returning it moves it into the optional, which
    // wipes the local one as well.
    crypto.OPENSSL_cleanse(key.data(), key.size());
    return sessionKey;
}

} // namespace corvane::platform::keychain
