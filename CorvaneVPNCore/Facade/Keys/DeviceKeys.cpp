/*
 * Reads the device's private key from the secret store, or creates it there, and derives the
 * base64 texts from it. Both text getters go through privateKey(), so either can be the call that
 * first creates the key.
 */
#include "Facade/Keys/DeviceKeys.h"

#include "Secrets/SecretStore.h"

namespace corvane {

DeviceKeys::DeviceKeys(std::shared_ptr<SecretStore> store) : m_store(std::move(store)) {}

Curve25519PrivateKey DeviceKeys::privateKey() const {
    if (const std::optional<QByteArray> stored = m_store->read(Secret::devicePrivateKey))
        return Curve25519PrivateKey::fromRawRepresentation(*stored);
    Curve25519PrivateKey key = Curve25519PrivateKey::generate();
    // If this write throws, no caller receives a key that the store lacks.
    m_store->write(key.rawRepresentation(), Secret::devicePrivateKey);
    return key;
}

QString DeviceKeys::publicKeyBase64() const {
    return QString::fromLatin1(privateKey().publicKey().rawRepresentation().toBase64());
}

QString DeviceKeys::privateKeyBase64() const {
    return QString::fromLatin1(privateKey().rawRepresentation().toBase64());
}

void DeviceKeys::reset() const {
    for (Secret secret : {Secret::devicePrivateKey, Secret::deviceID, Secret::deviceConfigToken})
        m_store->remove(secret);
}

} // namespace corvane
