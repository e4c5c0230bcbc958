/*
 * Makes X25519 keys, checks their size and derives public keys through libsodium. Bytes from
 * outside must be exactly 32 long before a key object exists, so publicKey() can pass m_raw to a C
 * function that takes bare pointers and no length.
 */
#include "Facade/Keys/Curve25519.h"

#include "Libraries/Sodium.h"

#include <stdexcept>

namespace corvane {

namespace {

// Turns a null library pointer into an exception, so callers use the reference without a check.
const platform::Sodium& sodium() {
    const platform::Sodium* library = platform::sodium();
    if (!library)
        throw std::runtime_error("libsodium could not be initialised");
    return *library;
}

} // namespace

Curve25519PublicKey Curve25519PublicKey::fromRawRepresentation(const QByteArray& data) {
    if (data.size() != size)
        throw CryptoKeyError();
    return Curve25519PublicKey(data);
}

Curve25519PrivateKey::Curve25519PrivateKey(QByteArray raw) : m_raw(std::move(raw)) {}

Curve25519PrivateKey Curve25519PrivateKey::generate() {
    const platform::Sodium& library = sodium();
    QByteArray raw(size, Qt::Uninitialized);
    // The random bytes are kept unclamped; crypto_scalarmult_curve25519_base clamps its own copy
    // of the scalar, so the stored key needs no bit changes.
    library.randombytes_buf(raw.data(), size_t(size));
    return Curve25519PrivateKey(std::move(raw));
}

Curve25519PrivateKey Curve25519PrivateKey::fromRawRepresentation(const QByteArray& data) {
    if (data.size() != size)
        throw CryptoKeyError();
    return Curve25519PrivateKey(data);
}

Curve25519PublicKey Curve25519PrivateKey::publicKey() const {
    const platform::Sodium& library = sodium();
    QByteArray raw(Curve25519PublicKey::size, Qt::Uninitialized);
    if (library.crypto_scalarmult_curve25519_base(
            reinterpret_cast<unsigned char*>(raw.data()),
            reinterpret_cast<const unsigned char*>(m_raw.constData())) != 0)
        throw std::runtime_error("the X25519 public key could not be computed");
    return Curve25519PublicKey::fromRawRepresentation(raw);
}

} // namespace corvane
