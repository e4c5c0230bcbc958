/*
 * Maps each secret to one keychain item and turns the status of each keychain call into a result
 * or a KeychainError. Read, write and remove all get their item from query, so they agree on
 * service, account name and access group. A missing item is a normal outcome: absent for a read, a
 * reason to add for a write, and success for a removal.
 */
#include "Secrets/KeychainStore.h"

#include "Keychain/KeychainItems.h"
#include "Secrets/KeychainError.h"

namespace corvane {

using platform::KeychainQuery;
namespace KeychainStatus = platform::KeychainStatus;

// A null items pointer selects the system keychain, so m_items is set from one source or the
// other.
KeychainStore::KeychainStore(QString service, std::optional<QString> appAccessGroup,
                             std::optional<QString> sharedAccessGroup, bool useDataProtectionKeychain,
                             std::shared_ptr<platform::KeychainItems> items)
    : m_service(std::move(service)), m_appAccessGroup(std::move(appAccessGroup)),
      m_sharedAccessGroup(std::move(sharedAccessGroup)),
      m_useDataProtectionKeychain(useDataProtectionKeychain),
      m_items(items ? std::move(items) : platform::KeychainItems::system()) {}

KeychainQuery KeychainStore::query(Secret secret) const {
    KeychainQuery query{m_service, rawValue(secret), std::nullopt};
    // Only the refresh token goes to the app's own group; any other secret, including one added
    // later, goes to the shared group. Without the data-protection keychain the group stays unset.
    if (m_useDataProtectionKeychain)
        query.accessGroup = secret == Secret::refreshToken ? m_appAccessGroup : m_sharedAccessGroup;
    return query;
}

std::optional<QByteArray> KeychainStore::read(Secret secret) const {
    QByteArray data;
    const qint32 status = m_items->copyMatching(query(secret), &data);
    // Checked before the general test, which would otherwise throw for a secret that was never
    // stored.
    if (status == KeychainStatus::itemNotFound)
        return std::nullopt;
    if (status != KeychainStatus::success)
        throw KeychainError(status, QStringLiteral("read ") + rawValue(secret));
    return data;
}

void KeychainStore::write(const QByteArray& data, Secret secret) {
    const KeychainQuery item = query(secret);
    // Update first; add only when nothing was there.
    qint32 status = m_items->update(item, data);
    // The status of the add replaces "not found", so the check below judges whichever call came
    // last.
    if (status == KeychainStatus::itemNotFound)
        status = m_items->add(item, data);
    if (status != KeychainStatus::success)
        throw KeychainError(status, QStringLiteral("write ") + rawValue(secret));
}

void KeychainStore::remove(Secret secret) {
    const qint32 status = m_items->remove(query(secret));
    // Removing a secret that is not there counts as done, so a removal can be repeated.
    if (status != KeychainStatus::success && status != KeychainStatus::itemNotFound)
        throw KeychainError(status, QStringLiteral("delete ") + rawValue(secret));
}

} // namespace corvane
