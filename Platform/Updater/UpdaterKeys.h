#pragma once

#include <QString>

namespace corvane::platform::updater {

// Information-dictionary keys of the updater.
// The address of the update feed ("…/linux/appcast.xml").
inline const QString feedURLKey = QStringLiteral("CorvaneVPNUpdateFeedURL");
// The Base64 of the 32-byte Ed25519 public key that signs every update archive.
inline const QString publicKeyKey = QStringLiteral("CorvaneVPNUpdatePublicKey");

} // namespace corvane::platform::updater
