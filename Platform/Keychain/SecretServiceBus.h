#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <QString>
#include <QVariantList>

namespace corvane::platform::keychain {

// A secret as the Secret Service carries it, (oayays): the session it is sealed for, the session's
// parameters (an IV), the value and its content type.
struct SecretStruct {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

QDBusArgument& operator<<(QDBusArgument& argument, const SecretStruct& secret);
const QDBusArgument& operator>>(const QDBusArgument& argument, SecretStruct& secret);

using SecretAttributes = QMap<QString, QString>;

// The Secret Service on a session-bus connection of its own, which any thread may call: each call
// blocks until the service answered or the time-out ran out. A lost connection is made again by the
// next call.
class SecretServiceBus {
public:
    SecretServiceBus();

    // notAvailable when the session bus cannot be reached.
    qint32 status() const { return m_status; }

    // Our connection's unique name on the bus.
    QString uniqueName() const { return m_connection.baseService(); }

    // The call's reply, or in `status` the status of its failure.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments, qint32* status) const;

private:
    QDBusConnection m_connection;
    qint32 m_status;
};

// Makes the protocol's types known to Qt D-Bus; every bus does it before its first call.
void registerSecretServiceTypes();

// The keychain status of a failed call.
qint32 statusOfError(const QDBusError& error);

} // namespace corvane::platform::keychain

Q_DECLARE_METATYPE(corvane::platform::keychain::SecretStruct)
