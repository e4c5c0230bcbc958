/*
 * Keeps a record of what was successfully made on a named session bus connection, so that close()
 * can undo it. Registrations and subscriptions that fail return false and leave no record. close()
 * works from the outside in: subscriptions first, then service names, then object paths, and last
 * the connection itself.
 */
#include "ServiceConnection.h"

namespace corvane::test {

// m_name is declared before m_bus, so the moved name is in place when connectToBus reads it.
ServiceConnection::ServiceConnection(QString name)
    : m_name(std::move(name)), m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name)) {}

ServiceConnection::~ServiceConnection() {
    close();
}

bool ServiceConnection::registerObject(const QString& path, QObject* object,
                                       QDBusConnection::RegisterOptions options) {
    if (!m_bus.registerObject(path, object, options))
        return false;
    m_paths.append(path);
    return true;
}

bool ServiceConnection::registerService(const QString& service) {
    if (!m_bus.registerService(service))
        return false;
    m_services.append(service);
    return true;
}

bool ServiceConnection::connect(const QString& service, const QString& path, const QString& interface,
                                const QString& name, QObject* receiver, const char* slot) {
    if (!m_bus.connect(service, path, interface, name, receiver, slot))
        return false;
    // The receiver is held as a QPointer: one destroyed before close() reads as null there and is
    // skipped.
    m_subscriptions.append({service, path, interface, name, receiver, slot});
    return true;
}

void ServiceConnection::close() {
    // An empty name marks a closed connection, so the destructor's call does nothing after an
    // owner's own.
    if (m_name.isEmpty())
        return;
    // Each of these returns once the bus thread has dropped the entry.
    for (const Subscription& subscription : std::as_const(m_subscriptions))
        if (subscription.receiver)
            m_bus.disconnect(subscription.service, subscription.path, subscription.interface,
                             subscription.name, subscription.receiver, subscription.slot.constData());
    for (const QString& service : std::as_const(m_services))
        m_bus.unregisterService(service);
    for (const QString& path : std::as_const(m_paths))
        m_bus.unregisterObject(path);
    m_subscriptions.clear();
    m_services.clear();
    m_paths.clear();
    QDBusConnection::disconnectFromBus(m_name);
    // disconnectFromBus drops only Qt's named reference; this handle would keep the connection
    // open until replaced.
    m_bus = QDBusConnection(QString());
    m_name.clear();
}

} // namespace corvane::test
