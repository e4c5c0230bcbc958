#pragma once

#include "Secrets/SecretStore.h"

#include <QString>

#include <memory>
#include <optional>

namespace corvane::platform {
class KeychainItems;
struct KeychainQuery;
} // namespace corvane::platform

namespace corvane {

// Secrets as generic-password items of the keychain, one item per secret under `service`. Holds
// only its settings; copies are equal stores. Every call blocks on the keychain (a D-Bus round
// trip to the Secret Service, milliseconds, longer while it starts) and throws KeychainError for
// any status other than success and "item not found"; it holds no state of its own, so it is safe
// from any thread, and the main thread leaves its calls to the keychain worker.
class KeychainStore final : public SecretStore {
public:
    // `items` is the keychain to use; the user's own by default.
    KeychainStore(QString service, std::optional<QString> appAccessGroup,
                  std::optional<QString> sharedAccessGroup, bool useDataProtectionKeychain,
                  std::shared_ptr<platform::KeychainItems> items = {});

    const QString& service() const { return m_service; }
    // Access group of the refresh token.
    const std::optional<QString>& appAccessGroup() const { return m_appAccessGroup; }
    // Access group of the device secrets, which the tunnel extension reads too.
    const std::optional<QString>& sharedAccessGroup() const { return m_sharedAccessGroup; }
    // Access groups apply only with the data-protection keychain.
    bool useDataProtectionKeychain() const { return m_useDataProtectionKeychain; }

    std::optional<QByteArray> read(Secret secret) const override;
    void write(const QByteArray& data, Secret secret) override;
    void remove(Secret secret) override;

private:
    // The item that holds a secret, built afresh for every call.
    platform::KeychainQuery query(Secret secret) const;

    QString m_service;
    std::optional<QString> m_appAccessGroup;
    std::optional<QString> m_sharedAccessGroup;
    bool m_useDataProtectionKeychain;
    std::shared_ptr<platform::KeychainItems> m_items;
};

} // namespace corvane
