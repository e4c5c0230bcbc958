#pragma once

#include "Secrets/SecretStore.h"

#include <QHash>
#include <QMutex>

namespace corvane {

// A secret store in memory, shared by reference: every holder sees the same items. Safe from any
// thread; it never throws.
class InMemorySecretStore final : public SecretStore {
public:
    // Starts with each text stored as its UTF-8 bytes.
    explicit InMemorySecretStore(const QHash<Secret, QString>& items = {});
    InMemorySecretStore(const InMemorySecretStore&) = delete;
    InMemorySecretStore& operator=(const InMemorySecretStore&) = delete;

    std::optional<QByteArray> read(Secret secret) const override;
    void write(const QByteArray& data, Secret secret) override;
    void remove(Secret secret) override;

private:
    mutable QMutex m_lock;
    QHash<Secret, QByteArray> m_items;
};

} // namespace corvane
