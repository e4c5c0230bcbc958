/*
 * Opens and keeps the session that secrets are wrapped in for the bus. shared() hands out one
 * session for the process, opening it through openSession() when there is none or the connection
 * has changed. seal() and unseal() then work with its key, or pass values through when it has
 * none. After a reply that isStaleSession() recognises, a caller can give its session to forget(),
 * and the next shared() opens another.
 */
#include "Keychain/SecretSession.h"

#include "Keychain/KeychainItems.h"
#include "Keychain/SecretServiceNames.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QMutex>

namespace corvane::platform::keychain {

namespace {

const QString kOpenSession = QStringLiteral("OpenSession");

// Guards sharedSession and stays locked while a session is opened, so threads arriving together
// wait for one key exchange instead of each starting their own.
QMutex sharedMutex;
std::shared_ptr<const SecretSession> sharedSession;

// A session over the encrypted transfer, plain only when the service answers that it doesn't offer
// it; in `status` why none was opened.
std::shared_ptr<const SecretSession> openSession(const SecretServiceBus& bus, qint32* status) {
    std::optional<SessionKeyExchange> exchange = SessionKeyExchange::begin();
    if (!exchange) {
        // Without libcrypto no secret crosses the bus, rather than in the clear.
        *status = KeychainStatus::serviceFailure;
        return nullptr;
    }
    QDBusMessage reply = bus.call(
        names::servicePath, names::serviceInterface, kOpenSession,
        {names::encryptedAlgorithm, QVariant::fromValue(QDBusVariant(QVariant(exchange->publicKey())))},
        status);
    // An error reply holds no peer key, so the exchange isn't finished then. The key stays empty,
    // which is what marks a plain session for seal() and unseal().
    std::optional<SessionKey> key =
        *status == KeychainStatus::success
            ? exchange->finish(qdbus_cast<QDBusVariant>(reply.arguments().value(0)).variant().toByteArray())
            : std::nullopt;
    if (*status == KeychainStatus::success) {
        if (!key) {
            // The service has already opened its side, so that is closed; the outcome goes into a
            // variable of its own and doesn't decide the status.
            qint32 closed = KeychainStatus::success;
            bus.call(qdbus_cast<QDBusObjectPath>(reply.arguments().value(1)).path(), names::sessionInterface,
                     QStringLiteral("Close"), {}, &closed);
            *status = KeychainStatus::serviceFailure;
            return nullptr;
        }
    } else if (QDBusError(reply).name() == names::errorNotSupported) {
        reply =
            bus.call(names::servicePath, names::serviceInterface, kOpenSession,
                     {names::plainAlgorithm, QVariant::fromValue(QDBusVariant(QVariant(QString())))}, status);
    }
    // Stops a failed plain attempt, and also a first error other than NotSupported, which must not
    // lead to a plain session.
    if (*status != KeychainStatus::success)
        return nullptr;
    const QDBusObjectPath path = qdbus_cast<QDBusObjectPath>(reply.arguments().value(1));
    // A missing or mistyped argument casts to an empty path.
    if (path.path().isEmpty() || path.path() == names::noObject) {
        *status = KeychainStatus::serviceFailure;
        return nullptr;
    }
    return std::make_shared<const SecretSession>(bus.uniqueName(), path, std::move(key));
}

} // namespace

SecretSession::SecretSession(QString connection, QDBusObjectPath path, std::optional<SessionKey> key)
    : m_connection(std::move(connection)), m_path(std::move(path)), m_key(std::move(key)) {}

std::shared_ptr<const SecretSession> SecretSession::shared(const SecretServiceBus& bus, qint32* status) {
    *status = KeychainStatus::success;
    const QMutexLocker lock(&sharedMutex);
    // A connection made again is a new client to the service, which ended the sessions of the old one.
    if (!sharedSession || sharedSession->m_connection != bus.uniqueName())
        sharedSession = openSession(bus, status);
    // Null after a failed opening, so the next call tries again.
    return sharedSession;
}

void SecretSession::forget(const std::shared_ptr<const SecretSession>& session) {
    const QMutexLocker lock(&sharedMutex);
    // Several callers may report the same dead session; comparing pointers keeps a late one from
    // dropping the session already opened in its place.
    if (sharedSession == session)
        sharedSession.reset();
}

std::optional<SecretStruct> SecretSession::seal(const QByteArray& value, const QString& contentType) const {
    if (!m_key)
        return SecretStruct{m_path, {}, value, contentType};
    std::optional<SessionKey::Sealed> sealed = m_key->seal(value);
    if (!sealed)
        return std::nullopt;
    return SecretStruct{m_path, std::move(sealed->iv), std::move(sealed->cipherText), contentType};
}

std::optional<QByteArray> SecretSession::unseal(const SecretStruct& secret) const {
    if (secret.session != m_path)
        return std::nullopt;
    if (!m_key)
        return secret.value;
    return m_key->open(secret.parameters, secret.value);
}

bool isStaleSession(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage && QDBusError(reply).name() == names::errorNoSession;
}

} // namespace corvane::platform::keychain
