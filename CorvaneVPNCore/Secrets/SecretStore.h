#pragma once

#include "Secrets/Secret.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane {

// Where the secrets are kept. Values are opaque bytes; each store throws its own error type.
//
// Threading: the session store calls its store on the keychain worker (keychainWorker()), other
// users on their own threads, so every implementation is safe from any thread.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The stored bytes; absent when nothing is stored under the secret.
    virtual std::optional<QByteArray> read(Secret secret) const = 0;
    // Stores the bytes under the secret, replacing any earlier value.
    virtual void write(const QByteArray& data, Secret secret) = 0;
    // Removes the secret; removing one that is not stored succeeds.
    virtual void remove(Secret secret) = 0;

    // The stored bytes as UTF-8 text; absent when nothing is stored or the bytes are not UTF-8.
    std::optional<QString> readString(Secret secret) const;
    // Stores the text's UTF-8 bytes.
    void writeString(const QString& text, Secret secret);

protected:
    SecretStore() = default;
    SecretStore(const SecretStore&) = default;
    SecretStore& operator=(const SecretStore&) = default;
};

} // namespace corvane
