/*
 * Decodes the Ed25519 public key from its Base64 text and checks an archive's detached signature
 * against such a key through libsodium.
 */
#include "Updater/UpdateSignature.h"

#include "Libraries/Sodium.h"

namespace corvane::platform::updater {

std::optional<QByteArray> publicKeyFromBase64(const QString& text) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty text is refused on its own; any other must decode to exactly 32 bytes.
    if (text.trimmed().isEmpty() || !decoded || decoded.decoded.size() != crypto_sign_PUBLICKEYBYTES)
        return std::nullopt;
    return decoded.decoded;
}

bool isValidSignature(const QByteArray& archive, const QByteArray& signature, const QByteArray& publicKey) {
    const Sodium* library = sodium();
    // libsodium reads a fixed 64 and 32 bytes through the bare pointers, so arrays of another size
    // must stop here.
    if (!library || signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return library->crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(archive.constData()),
               static_cast<unsigned long long>(archive.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

} // namespace corvane::platform::updater
