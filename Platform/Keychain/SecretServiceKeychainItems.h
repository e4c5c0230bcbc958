#pragma once

#include "Keychain/KeychainItems.h"

namespace corvane::platform {

// Keychain items over the freedesktop Secret Service of the session bus, spoken over Qt D-Bus. Items
// live in the default collection; lookups find them in any collection. Locked items and collections
// are reported, never unlocked, so no call ever waits on a prompt.
class SecretServiceKeychainItems final : public KeychainItems {
public:
    qint32 copyMatching(const KeychainQuery& query, QByteArray* data) override;
    qint32 update(const KeychainQuery& query, const QByteArray& data) override;
    qint32 add(const KeychainQuery& query, const QByteArray& data) override;
    qint32 remove(const KeychainQuery& query) override;
};

} // namespace corvane::platform
