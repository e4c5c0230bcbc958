#pragma once

#include <QByteArray>

#include <exception>

namespace corvane {

// Raw key bytes of the wrong size.
struct CryptoKeyError : std::exception {
    enum class Case { incorrectKeySize };

    Case value = Case::incorrectKeySize;

    bool operator==(const CryptoKeyError& other) const { return value == other.value; }
    const char* what() const noexcept override { return "The key data has the wrong size."; }
};

// The public half of an X25519 key pair.
class Curve25519PublicKey {
public:
    static constexpr qsizetype size = 32;

    // Throws CryptoKeyError unless the data is 32 bytes.
    static Curve25519PublicKey fromRawRepresentation(const QByteArray& data);

    const QByteArray& rawRepresentation() const { return m_raw; }

    bool operator==(const Curve25519PublicKey&) const = default;

private:
    explicit Curve25519PublicKey(QByteArray raw) : m_raw(std::move(raw)) {}
    QByteArray m_raw;
};

// An X25519 key-agreement private key, WireGuard's key form: the raw representation is the 32-byte
// scalar, the public key its product with the base point.
class Curve25519PrivateKey {
public:
    static constexpr qsizetype size = 32;

    // A new key from the system's secure random source.
    static Curve25519PrivateKey generate();
    // Throws CryptoKeyError unless the data is 32 bytes.
    static Curve25519PrivateKey fromRawRepresentation(const QByteArray& data);

    const QByteArray& rawRepresentation() const { return m_raw; }
    Curve25519PublicKey publicKey() const;

    bool operator==(const Curve25519PrivateKey&) const = default;

private:
    explicit Curve25519PrivateKey(QByteArray raw);
    QByteArray m_raw;
};

} // namespace corvane
