#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane::platform::updater {

// The 32-byte Ed25519 public key written as Base64 in the information dictionary; absent when
// the text is empty or not such a key.
std::optional<QByteArray> publicKeyFromBase64(const QString& text);

// Whether `signature` is the detached Ed25519 signature of `archive` by the holder of `publicKey`.
bool isValidSignature(const QByteArray& archive, const QByteArray& signature, const QByteArray& publicKey);

} // namespace corvane::platform::updater
