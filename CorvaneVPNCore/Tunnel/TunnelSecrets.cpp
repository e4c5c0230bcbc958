/*
 * Moves the tunnel's secrets between the secret store, memory and JSON. fromStore() and save()
 * work on the store under three fixed entries, readTunnelSecrets() runs the former through
 * withSecrets(), and jsonData() and fromJsonData() are a matched pair through the tunnel coder.
 */
#include "Tunnel/TunnelSecrets.h"

#include "Coding/TunnelCoding.h"
#include "Secrets/SecretStore.h"
#include "Secrets/SecretsOnWorker.h"

namespace corvane {

std::optional<TunnelSecrets> TunnelSecrets::fromStore(const SecretStore& store) {
    // The store's failures pass on: a keychain that can't be read is not a device without a key.
    std::optional<QString> deviceID = store.readString(Secret::deviceID);
    if (!deviceID)
        return std::nullopt;
    std::optional<QByteArray> privateKey = store.read(Secret::devicePrivateKey);
    if (!privateKey)
        return std::nullopt;
    std::optional<QByteArray> configToken;
    try {
        configToken = store.read(Secret::deviceConfigToken);
    } catch (...) {
        // An unreadable token is left out as an absent one is: the device can still connect.
        configToken.reset();
    }
    return TunnelSecrets{*deviceID, *privateKey, std::move(configToken)};
}

QCoro::Task<std::optional<TunnelSecrets>> readTunnelSecrets(std::shared_ptr<SecretStore> store) {
    // The lambda captures nothing, so it stays valid whichever thread runs it and however long it
    // waits.
    std::function<std::optional<TunnelSecrets>(SecretStore&)> read = [](SecretStore& s) {
        return TunnelSecrets::fromStore(s);
    };
    co_return co_await withSecrets(std::move(store), std::move(read));
}

void TunnelSecrets::save(SecretStore& store) const {
    store.writeString(deviceID, Secret::deviceID);
    store.write(privateKey, Secret::devicePrivateKey);
    // Without a token the stored one must go, or a later fromStore() would pair the new key with
    // the old token.
    if (configToken)
        store.write(*configToken, Secret::deviceConfigToken);
    else
        store.remove(Secret::deviceConfigToken);
}

QByteArray TunnelSecrets::jsonData() const {
    return encodeForTunnel(*this);
}

TunnelSecrets TunnelSecrets::fromJsonData(const QByteArray& bytes) {
    return decodeFromTunnel<TunnelSecrets>(bytes);
}

// Shows the key as its byte count, for example <32 bytes>, and the token only as present or none.
QString TunnelSecrets::description() const {
    return QStringLiteral("TunnelSecrets(deviceID: %1, privateKey: <%2 bytes>, configToken: %3)")
        .arg(deviceID)
        .arg(privateKey.size())
        .arg(configToken ? QStringLiteral("<present>") : QStringLiteral("none"));
}

} // namespace corvane
