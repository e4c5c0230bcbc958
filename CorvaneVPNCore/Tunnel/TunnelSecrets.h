#pragma once

// What the tunnel extension needs besides a device configuration: the device's identifier, its
// WireGuard private key and, when there is one, the device-configuration token. The bytes are
// carried as they are stored; nothing looks inside them.

#include "Coding/Json.h"
#include "Support/ValueHash.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace corvane {

class SecretStore;

struct TunnelSecrets {
    QString deviceID;
    QByteArray privateKey;
    std::optional<QByteArray> configToken;

    // Absent when the device is not fully set up (no identifier or no key); the token is taken
    // when it is stored and readable. A failing read of the identifier or the key throws the store's
    // error (KeychainError for the keychain).
    static std::optional<TunnelSecrets> fromStore(const SecretStore& store);
    // Writes identifier, key, then token (or removes an old token); stops at the first error and
    // throws the store's error, leaving earlier items written.
    void save(SecretStore& store) const;

    // Through the tunnel coder; both throw the coder's error.
    QByteArray jsonData() const;
    static TunnelSecrets fromJsonData(const QByteArray& bytes);

    // Names the device but never prints the key or the token.
    QString description() const;

    bool operator==(const TunnelSecrets&) const = default;
};

// fromStore() on the keychain worker, for the main thread.
QCoro::Task<std::optional<TunnelSecrets>> readTunnelSecrets(std::shared_ptr<SecretStore> store);

inline size_t qHash(const TunnelSecrets& s, size_t seed = 0) {
    return hashFields(seed, s.deviceID, s.privateKey, s.configToken);
}

} // namespace corvane

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::TunnelSecrets> =
    fieldList(field("deviceID", &TunnelSecrets::deviceID), field("privateKey", &TunnelSecrets::privateKey),
              field("configToken", &TunnelSecrets::configToken));
