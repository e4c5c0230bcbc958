#include "Secrets/RememberingSecretStore.h"

#include <QMutexLocker>

namespace corvane {

RememberingSecretStore::RememberingSecretStore(std::shared_ptr<SecretStore> store)
    : m_store(std::move(store)) {}

std::optional<std::optional<QByteArray>> RememberingSecretStore::remembered(Secret secret) const {
    const QMutexLocker locker(&m_memoryLock);
    const auto found = m_memory.constFind(secret);
    if (found == m_memory.cend())
        return std::nullopt;
    return *found;
}

void RememberingSecretStore::remember(Secret secret, std::optional<QByteArray> value) const {
    const QMutexLocker locker(&m_memoryLock);
    m_memory.insert(secret, std::move(value));
}

void RememberingSecretStore::forget(Secret secret) const {
    const QMutexLocker locker(&m_memoryLock);
    m_memory.remove(secret);
}

std::optional<QByteArray> RememberingSecretStore::read(Secret secret) const {
    if (std::optional<std::optional<QByteArray>> known = remembered(secret))
        return std::move(*known);
    const QMutexLocker locker(&m_calls);
    // Another call may have read or written it while this one waited for its turn.
    if (std::optional<std::optional<QByteArray>> known = remembered(secret))
        return std::move(*known);
    std::optional<QByteArray> value = m_store->read(secret);
    remember(secret, value);
    return value;
}

void RememberingSecretStore::write(const QByteArray& data, Secret secret) {
    const QMutexLocker locker(&m_calls);
    try {
        m_store->write(data, secret);
    } catch (...) {
        // A failed write may have left the item as it was or not: the next read asks the store.
        forget(secret);
        throw;
    }
    remember(secret, data);
}

void RememberingSecretStore::remove(Secret secret) {
    const QMutexLocker locker(&m_calls);
    try {
        m_store->remove(secret);
    } catch (...) {
        forget(secret);
        throw;
    }
    remember(secret, std::nullopt);
}

} // namespace corvane
