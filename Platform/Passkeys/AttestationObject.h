#pragma once

#include <QByteArray>

namespace corvane::platform::passkeys {

// The attestation object of a new credential with the attestation left out ("none"), as a client
// sends it when the relying party asked for no attestation: the service learns the credential
// from the authenticator data alone, and nothing identifies the key's make.
QByteArray noneAttestationObject(const QByteArray& authenticatorData);

} // namespace corvane::platform::passkeys
