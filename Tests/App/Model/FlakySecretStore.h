#pragma once

#include "Secrets/InMemorySecretStore.h"
#include "Secrets/KeychainError.h"

#include <QSet>

namespace corvane::test {

// Secrets in memory whose writes and deletions of chosen items fail, as a locked or broken
// keychain does.
class FlakySecretStore final : public SecretStore {
public:
    std::optional<QByteArray> read(Secret secret) const override { return m_items.read(secret); }
    void write(const QByteArray& data, Secret secret) override {
        if (failingWrites.contains(secret))
            throw KeychainError(-25308, QStringLiteral("write ") + rawValue(secret));
        m_items.write(data, secret);
    }
    void remove(Secret secret) override {
        if (failingDeletes.contains(secret))
            throw KeychainError(-25308, QStringLiteral("delete ") + rawValue(secret));
        m_items.remove(secret);
    }

    QSet<Secret> failingWrites;
    QSet<Secret> failingDeletes;

private:
    InMemorySecretStore m_items;
};

} // namespace corvane::test
