/*
 * Wraps the authenticator data, unchanged, in a three-entry CBOR map with an empty attestation
 * statement.
 */
#include "Passkeys/AttestationObject.h"

#include "Passkeys/Cbor.h"

namespace corvane::platform::passkeys {

QByteArray noneAttestationObject(const QByteArray& authenticatorData) {
    // Keys in canonical order: shorter first.
    CborWriter writer;
    // The count must match the pairs that follow, as the writer doesn't check it.
    writer.map(3)
        .text(QStringLiteral("fmt"))
        .text(QStringLiteral("none"))
        .text(QStringLiteral("attStmt"))
        .map(0)
        .text(QStringLiteral("authData"))
        .bytes(authenticatorData);
    return writer.data();
}

} // namespace corvane::platform::passkeys
