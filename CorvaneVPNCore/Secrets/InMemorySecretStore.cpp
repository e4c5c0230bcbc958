/*
 * Keeps secrets in a hash guarded by one mutex, which read, write and remove each hold for their
 * whole body.
 */
#include "Secrets/InMemorySecretStore.h"

#include <QMutexLocker>

namespace corvane {

// Takes no lock, as no other thread can hold the object yet.
InMemorySecretStore::InMemorySecretStore(const QHash<Secret, QString>& items) {
    for (auto it = items.begin(); it != items.end(); ++it)
        m_items.insert(it.key(), it.value().toUtf8());
}

std::optional<QByteArray> InMemorySecretStore::read(Secret secret) const {
    const QMutexLocker locker(&m_lock);
    const auto it = m_items.constFind(secret);
    if (it == m_items.constEnd())
        return std::nullopt;
    // Returned by value, so a later write does not change what the caller got.
    return *it;
}

void InMemorySecretStore::write(const QByteArray& data, Secret secret) {
    const QMutexLocker locker(&m_lock);
    m_items.insert(secret, data);
}

void InMemorySecretStore::remove(Secret secret) {
    const QMutexLocker locker(&m_lock);
    m_items.remove(secret);
}

} // namespace corvane
