/*
 * Carries method calls to the Secret Service over one named session-bus connection, shared by the
 * SecretServiceBus objects of the process, and turns D-Bus errors into keychain statuses.
 * Constructing a bus registers the argument types, connects, and records whether that worked;
 * callers look at that status before their first call.
 */
#include "Keychain/SecretServiceBus.h"

#include "Keychain/KeychainItems.h"
#include "Keychain/SecretServiceNames.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QMutex>

#include <mutex>

namespace corvane::platform::keychain {

// The order of the fields is the wire format, so this operator and the reading one must change
// together.
QDBusArgument& operator<<(QDBusArgument& argument, const SecretStruct& secret) {
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SecretStruct& secret) {
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

namespace {

const QString kConnectionName = QStringLiteral("corvane-keychain");
// As long as the bus's own default: the service may first have to start.
constexpr int kCallTimeoutMs = 25000;

QMutex connectionMutex;

// Connecting under a name already in use returns the existing connection, so later calls are
// cheap, but a dead one would come back as well until its name is dropped. The lock keeps one
// thread from dropping what another has just made.
QDBusConnection connection() {
    const QMutexLocker lock(&connectionMutex);
    QDBusConnection made = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName);
    if (!made.isConnected()) {
        // Dropped, so that a bus that comes back is connected to again.
        QDBusConnection::disconnectFromBus(kConnectionName);
        made = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName);
    }
    return made;
}

} // namespace

void registerSecretServiceTypes() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Registered before the map below, whose signature is built from this one.
        qDBusRegisterMetaType<SecretStruct>();
        qDBusRegisterMetaType<SecretAttributes>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
        qDBusRegisterMetaType<QMap<QDBusObjectPath, SecretStruct>>();
    });
}

// The comma operator puts registration before connecting, and the status is read from the
// connection, which is declared and so initialised first.
SecretServiceBus::SecretServiceBus()
    : m_connection((registerSecretServiceTypes(), connection())),
      m_status(m_connection.isConnected() ? KeychainStatus::success : KeychainStatus::notAvailable) {}

// On failure the error message itself is returned, so that a caller can look for more in it than
// the status tells.
QDBusMessage SecretServiceBus::call(const QString& path, const QString& interface, const QString& method,
                                    const QVariantList& arguments, qint32* status) const {
    QDBusMessage message = QDBusMessage::createMethodCall(names::service, path, interface, method);
    message.setArguments(arguments);
    // Block waits without running an event loop, so no other events of the calling thread are
    // handled meanwhile.
    QDBusMessage reply = m_connection.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        *status = KeychainStatus::success;
        return reply;
    }
    const QDBusError error(reply);
    *status = statusOfError(error);
    return reply;
}

qint32 statusOfError(const QDBusError& error) {
    // The service's own errors are told apart by name, because Qt's error type has no values for
    // them.
    const QString name = error.name();
    if (name == names::errorIsLocked)
        return KeychainStatus::interactionNotAllowed;
    if (name == names::errorNoSuchObject)
        return KeychainStatus::itemNotFound;
    if (name == names::errorAlreadyExists)
        return KeychainStatus::duplicateItem;
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
        return KeychainStatus::notAvailable;
    default:
        break;
    }
    // Qt has no type for these either. The prefix covers the whole family of errors from starting
    // the service, such as Spawn.ExecFailed.
    if (name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
        name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn.")))
        return KeychainStatus::notAvailable;
    return KeychainStatus::serviceFailure;
}

} // namespace corvane::platform::keychain
