#pragma once

#include "Facade/Keys/Curve25519.h"

#include <QString>

#include <memory>

namespace corvane {

class SecretStore;

// The computer's WireGuard identity: one X25519 key pair whose private key is made here the
// first time it is needed and kept only in the secret store, as its 32 raw bytes. Every call
// fails with the secret store's error, or CryptoKeyError for a stored key of the wrong size.
class DeviceKeys {
public:
    explicit DeviceKeys(std::shared_ptr<SecretStore> store);

    const std::shared_ptr<SecretStore>& store() const { return m_store; }

    // The stored key; a new one, stored first, when none is. A stored key of the wrong size is
    // an error and stays as it is.
    Curve25519PrivateKey privateKey() const;
    // Standard base64 with padding (44 characters), as WireGuard writes keys.
    QString publicKeyBase64() const;
    QString privateKeyBase64() const;
    // Deletes the private key, the device identifier and the configuration token, in that order;
    // the first failed delete ends it. The refresh token stays.
    void reset() const;

private:
    std::shared_ptr<SecretStore> m_store;
};

} // namespace corvane
