/*
 * Decides when a configuration token is due for renewal and converts it through the tunnel coder.
 */
#include "Models/DevicePlacement.h"

#include "Coding/TunnelCoding.h"

namespace corvane {

bool DeviceConfigToken::needsRenewal(const QDateTime& now) const {
    // The difference turns negative after expiry, so expired tokens qualify; exactly seven days
    // left does not.
    return now.msecsTo(expiresAt) < std::chrono::milliseconds(renewalWindow).count();
}

QByteArray DeviceConfigToken::jsonData() const {
    return encodeForTunnel(*this);
}

DeviceConfigToken DeviceConfigToken::fromJsonData(const QByteArray& bytes) {
    return decodeFromTunnel<DeviceConfigToken>(bytes);
}

} // namespace corvane
