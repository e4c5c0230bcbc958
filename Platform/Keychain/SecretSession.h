#pragma once

#include "Keychain/SecretServiceBus.h"
#include "Keychain/SessionCrypto.h"

#include <memory>
#include <optional>

namespace corvane::platform::keychain {

// A session of the Secret Service that secrets cross the bus in. It is opened with the encrypted
// transfer, and plain only when the service answers that it doesn't offer that. One session serves
// every call of a connection, as the key exchange costs the service milliseconds; its key is wiped
// when it ends, and the service ends it with the connection.
class SecretSession {
public:
    // The connection's session, opened by the first call that needs one; none, with the status of
    // why, when it cannot be opened.
    static std::shared_ptr<const SecretSession> shared(const SecretServiceBus& bus, qint32* status);
    // Ends the use of a session the service no longer knows (it started again): the next call opens
    // another.
    static void forget(const std::shared_ptr<const SecretSession>& session);

    SecretSession(QString connection, QDBusObjectPath path, std::optional<SessionKey> key);

    bool isEncrypted() const { return m_key.has_value(); }

    // The value sealed for this session; none when sealing failed.
    std::optional<SecretStruct> seal(const QByteArray& value, const QString& contentType) const;
    // The value of a secret sealed for this session; none when it isn't one.
    std::optional<QByteArray> unseal(const SecretStruct& secret) const;

    const QDBusObjectPath& path() const { return m_path; }

private:
    // The unique name of the connection the session was opened on.
    QString m_connection;
    QDBusObjectPath m_path;
    std::optional<SessionKey> m_key;
};

// Whether a call failed because the service no longer knows the session it was given.
bool isStaleSession(const QDBusMessage& reply);

} // namespace corvane::platform::keychain
