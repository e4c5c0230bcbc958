#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace corvane::test {

// A stand-in service's own connection to the session bus. Qt tears a connection down in its bus
// thread once the last handle goes, and there disconnects whatever is still exported or subscribed
// through it: an owner that let go while being destroyed itself was touched from that thread
// half-way through its destruction. Closing takes back every subscription, object and name made
// here first, and only then lets the connection go.
class ServiceConnection {
public:
    // Connects under `name`, which no other connection of the process may use at the same time.
    explicit ServiceConnection(QString name);
    ~ServiceConnection();
    ServiceConnection(const ServiceConnection&) = delete;
    ServiceConnection& operator=(const ServiceConnection&) = delete;

    // The connection, for calls and signals; disconnected once closed.
    const QDBusConnection& bus() const { return m_bus; }

    bool registerObject(const QString& path, QObject* object, QDBusConnection::RegisterOptions options);
    bool registerService(const QString& service);
    // Calls `slot` of `receiver` for each such signal, as QDBusConnection::connect does.
    bool connect(const QString& service, const QString& path, const QString& interface, const QString& name,
                 QObject* receiver, const char* slot);

    // Takes everything back and lets the connection go; an owner calls it first in its destructor.
    void close();

private:
    struct Subscription {
        QString service;
        QString path;
        QString interface;
        QString name;
        QPointer<QObject> receiver;
        QByteArray slot;
    };

    QString m_name;
    QDBusConnection m_bus;
    QList<Subscription> m_subscriptions;
    QStringList m_paths;
    QStringList m_services;
};

} // namespace corvane::test
