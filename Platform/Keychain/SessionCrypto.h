#pragma once

#include <QByteArray>

#include <array>
#include <optional>

struct evp_pkey_st;

namespace corvane::platform::keychain {

// An AES-128 key of a session; wiped when it ends. Values travel in CBC with PKCS#7 padding, each
// under an IV of its own.
class SessionKey {
public:
    explicit SessionKey(const std::array<unsigned char, 16>& bytes) : m_bytes(bytes) {}
    ~SessionKey();
    SessionKey(const SessionKey&) = delete;
    SessionKey& operator=(const SessionKey&) = delete;
    SessionKey(SessionKey&& other) noexcept;
    SessionKey& operator=(SessionKey&&) = delete;

    struct Sealed {
        QByteArray iv;
        QByteArray cipherText;
    };
    // None when libcrypto fails.
    std::optional<Sealed> seal(const QByteArray& plainText) const;
    // None when the text isn't one this key sealed (bad length or padding).
    std::optional<QByteArray> open(const QByteArray& iv, const QByteArray& cipherText) const;

private:
    std::array<unsigned char, 16> m_bytes;
};

// One side of a Diffie-Hellman exchange over the 1024-bit group of RFC 2409 (generator 2), whose
// shared secret, padded to the prime's length, gives the session key through HKDF-SHA-256 without
// salt or info: the dh-ietf1024-sha256-aes128-cbc-pkcs7 transfer of the Secret Service.
class SessionKeyExchange {
public:
    // A fresh private key; none when libcrypto is missing or fails.
    static std::optional<SessionKeyExchange> begin();
    ~SessionKeyExchange();
    SessionKeyExchange(const SessionKeyExchange&) = delete;
    SessionKeyExchange& operator=(const SessionKeyExchange&) = delete;
    SessionKeyExchange(SessionKeyExchange&& other) noexcept;
    SessionKeyExchange& operator=(SessionKeyExchange&&) = delete;

    // Big-endian, as the service takes it.
    QByteArray publicKey() const;
    // The session key; none when the peer's key isn't a valid one of the group.
    std::optional<SessionKey> finish(const QByteArray& peerPublicKey) const;

private:
    explicit SessionKeyExchange(evp_pkey_st* key) : m_key(key) {}

    evp_pkey_st* m_key;
};

} // namespace corvane::platform::keychain
