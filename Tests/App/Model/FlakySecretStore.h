#pragma once

#include "Secrets/InMemorySecretStore.h"
#include "Secrets/KeychainError.h"

#include <QMutex>
#include <QSemaphore>
#include <QSet>

#include <optional>

namespace corvane::test {

// Secrets in memory whose writes and deletions of chosen items fail, as a locked or broken
// keychain does, and whose next read of a chosen item can be held, as a slow one holds it.
class FlakySecretStore final : public SecretStore {
public:
    std::optional<QByteArray> read(Secret secret) const override {
        waitIfHeld(secret);
        return m_items.read(secret);
    }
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

    // The next read of `secret` waits on the keychain worker until releaseRead().
    void holdNextRead(Secret secret) {
        const QMutexLocker locker(&m_holdLock);
        m_held = secret;
    }
    // True once the held read waits; asked while the test's events run.
    bool heldReadBegan() { return m_began.tryAcquire(); }
    // Also lets go of a hold whose read never came, so that it never blocks the worker later.
    void releaseRead() {
        const QMutexLocker locker(&m_holdLock);
        m_held.reset();
        m_released.release();
    }

private:
    void waitIfHeld(Secret secret) const {
        {
            const QMutexLocker locker(&m_holdLock);
            if (m_held != secret)
                return;
            m_held.reset();
        }
        m_began.release();
        m_released.acquire();
    }

    InMemorySecretStore m_items;
    mutable QMutex m_holdLock;
    mutable std::optional<Secret> m_held;
    mutable QSemaphore m_began;
    mutable QSemaphore m_released;
};

} // namespace corvane::test
