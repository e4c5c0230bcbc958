#include "Tunnel/TunnelSecrets.h"

#include "Coding/TunnelCoding.h"
#include "Secrets/SecretStore.h"

namespace corvane {

std::optional<TunnelSecrets> TunnelSecrets::fromStore(const SecretStore& store) {
    // Store errors are dropped on purpose: without these items the device is simply not set up.
    std::optional<QString> deviceID;
    std::optional<QByteArray> privateKey;
    try {
        deviceID = store.readString(Secret::deviceID);
        if (!deviceID)
            return std::nullopt;
        privateKey = store.read(Secret::devicePrivateKey);
        if (!privateKey)
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::optional<QByteArray> configToken;
    try {
        configToken = store.read(Secret::deviceConfigToken);
    } catch (const std::exception&) {
        configToken.reset();
    }
    return TunnelSecrets{*deviceID, *privateKey, configToken};
}

void TunnelSecrets::save(SecretStore& store) const {
    store.writeString(deviceID, Secret::deviceID);
    store.write(privateKey, Secret::devicePrivateKey);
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

QString TunnelSecrets::description() const {
    return QStringLiteral("TunnelSecrets(deviceID: %1, privateKey: <%2 bytes>, configToken: %3)")
        .arg(deviceID)
        .arg(privateKey.size())
        .arg(configToken ? QStringLiteral("<present>") : QStringLiteral("none"));
}

} // namespace corvane
