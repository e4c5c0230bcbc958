/*
 * Answers repeated reads from memory and passes the rest on to another store. A read tries memory
 * first and calls the store only on a miss; writes and removals go to the store first and change
 * memory afterwards. Where both locks are needed, m_calls is taken before m_memoryLock, and the
 * memory lock is held only inside the small helpers, never during a store call.
 */
#include "Secrets/RememberingSecretStore.h"

#include "Secrets/Wipe.h"

#include <QMutexLocker>

namespace corvane {

namespace {

// Hides the function of the same name in the outer namespace, hence the qualified call;
// unqualified, the name would find only this one.
void wipe(std::optional<QByteArray>& value) {
    if (value)
        corvane::wipe(*value);
}

} // namespace

RememberingSecretStore::RememberingSecretStore(std::shared_ptr<SecretStore> store)
    : m_store(std::move(store)) {}

RememberingSecretStore::~RememberingSecretStore() {
    for (std::optional<QByteArray>& value : m_memory)
        wipe(value);
}

// The outer optional tells whether anything is remembered, the inner one whether the secret
// exists. A secret known to be absent comes back as a filled outer with an empty inner, and needs
// no store call.
std::optional<std::optional<QByteArray>> RememberingSecretStore::remembered(Secret secret) const {
    const QMutexLocker locker(&m_memoryLock);
    const auto found = m_memory.constFind(secret);
    if (found == m_memory.cend())
        return std::nullopt;
    return *found;
}

void RememberingSecretStore::remember(Secret secret, std::optional<QByteArray> value) const {
    const QMutexLocker locker(&m_memoryLock);
    std::optional<QByteArray>& kept = m_memory[secret];
    // Wiped before the assignment, which would otherwise let go of the old bytes without
    // overwriting them. For a new key, kept is empty and nothing happens.
    wipe(kept);
    kept = std::move(value);
}

// Leaves the secret unknown, unlike remembering an empty value, which records that it is absent.
void RememberingSecretStore::forget(Secret secret) const {
    const QMutexLocker locker(&m_memoryLock);
    if (const auto found = m_memory.find(secret); found != m_memory.end()) {
        wipe(*found);
        m_memory.erase(found);
    }
}

std::optional<QByteArray> RememberingSecretStore::read(Secret secret) const {
    if (std::optional<std::optional<QByteArray>> known = remembered(secret))
        return std::move(*known);
    // Neither mutex is recursive, so the memory lock taken by the first lookup must be released by
    // now, as the second lookup takes it again.
    const QMutexLocker locker(&m_calls);
    // Another call may have read or written it while this one waited for its turn.
    if (std::optional<std::optional<QByteArray>> known = remembered(secret))
        return std::move(*known);
    std::optional<QByteArray> value = m_store->read(secret);
    // Skipped if the store throws, so the secret stays unknown. An empty result is remembered too.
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
    // Until this line, reads on other threads still get the earlier value from memory, if there is
    // one.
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
    // Records the absence, so the next read returns empty without asking the store.
    remember(secret, std::nullopt);
}

} // namespace corvane
