#pragma once

#include "Secrets/SecretStore.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace corvane {

// A secret store in front of another that remembers each value it read or wrote, so that a
// repeated read makes no call to the store behind it (for the keychain, a D-Bus round trip).
// Only this program writes these items, so what it remembers stays true. A failed call is never
// remembered: the next read asks the store again, and errors pass on unchanged.
//
// Threading: safe from any thread. Calls to the store behind run one at a time; a read answered
// from memory never waits for one of them.
class RememberingSecretStore final : public SecretStore {
public:
    explicit RememberingSecretStore(std::shared_ptr<SecretStore> store);
    // What it remembered is overwritten as it goes, here and wherever a value is replaced.
    ~RememberingSecretStore() override;
    RememberingSecretStore(const RememberingSecretStore&) = delete;
    RememberingSecretStore& operator=(const RememberingSecretStore&) = delete;

    // The store behind this one.
    const std::shared_ptr<SecretStore>& store() const { return m_store; }

    std::optional<QByteArray> read(Secret secret) const override;
    void write(const QByteArray& data, Secret secret) override;
    void remove(Secret secret) override;

private:
    std::optional<std::optional<QByteArray>> remembered(Secret secret) const;
    void remember(Secret secret, std::optional<QByteArray> value) const;
    void forget(Secret secret) const;

    std::shared_ptr<SecretStore> m_store;
    // Held around every call to the store behind, so that memory changes in the store's order.
    mutable QMutex m_calls;
    mutable QMutex m_memoryLock;
    mutable QHash<Secret, std::optional<QByteArray>> m_memory;
};

} // namespace corvane
