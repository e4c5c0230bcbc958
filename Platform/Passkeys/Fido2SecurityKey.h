#pragma once

#include "Passkeys/SecurityKey.h"

#include <QStringList>

#include <chrono>
#include <memory>

namespace corvane::platform::passkeys {

// A FIDO2 security key on USB, through libfido2. The first key found serves the request; the
// blocking exchange with it runs on a worker thread, bounded by `timeout`, and cancel() stops it
// on the key itself. A key that asks for its PIN gets it through the prompts.
class Fido2SecurityKey final : public SecurityKey {
public:
    explicit Fido2SecurityKey(SecurityKeyPrompts prompts,
                              std::chrono::milliseconds timeout = std::chrono::seconds(60));
    ~Fido2SecurityKey() override;

    // The device paths of the FIDO2 keys attached now; empty when there are none.
    static QStringList attachedKeys();
    // The transports of the key at `path`: those it reports, with the one it is reached by now
    // (NFC for a reader's path, else USB), WebAuthn's names only, sorted and without repeats.
    static QStringList transports(const QString& path, const QStringList& reported);

    QCoro::Task<AssertionResponse> getAssertion(AssertionOptions options) override;
    QCoro::Task<CredentialResponse> makeCredential(CredentialOptions options) override;
    void cancel() override;

    struct Exchange; // the key's state shared with the worker

private:
    SecurityKeyPrompts m_prompts;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<Exchange> m_exchange;
};

} // namespace corvane::platform::passkeys
