#pragma once

#include "ServiceConnection.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace corvane::test {

// One item of a menu as a desktop reads it over com.canonical.dbusmenu.
struct DesktopMenuItem {
    int id = 0;
    QVariantMap properties;
    QList<DesktopMenuItem> children;

    // The label, "-" for a separator.
    QString label() const;
    bool enabled() const { return properties.value(QStringLiteral("enabled"), true).toBool(); }
    // The labels of the children, in order.
    QStringList labels() const;
    // The first child with this label, at any depth; null when none has it.
    const DesktopMenuItem* find(const QString& label) const;
};

// What a status-notifier desktop does, on a bus connection of its own: it runs the
// StatusNotifierWatcher that items register with, and reads and clicks the registered item's menu
// the way a tray host does. Its watcher is on the bus from construction to destruction; a desktop
// of another test program on the same bus is waited for.
class DesktopTray : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    DesktopTray();
    ~DesktopTray() override;

    bool isRunning() const { return m_running; }
    // The services that registered an item, in order.
    QStringList items() const { return m_items; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    // Whether the service still has an owner on the bus.
    bool isOnBus(const QString& service) const;

    // A property of the last registered item.
    QVariant itemProperty(const QString& name);
    // The signature of that property's value as it came over the bus.
    QString itemPropertySignature(const QString& name);
    // What a host does on opening the item's menu: AboutToShow on the root, then the whole layout.
    DesktopMenuItem openMenu();
    // What a host that keeps the menu open does on LayoutUpdated: the whole layout, asking nothing first.
    DesktopMenuItem readMenu();
    // The menu's reply to a click on an item.
    QDBusMessage click(int id);
    // LayoutUpdated and ItemsPropertiesUpdated signals received from the item's menu, once read.
    int layoutUpdates() const { return m_layoutUpdates; }
    int propertyUpdates() const { return m_propertyUpdates; }
    // The signature of the last GetLayout reply.
    QString layoutSignature() const { return m_layoutSignature; }

public Q_SLOTS:
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString& service);
    Q_SCRIPTABLE void RegisterStatusNotifierHost(const QString& service);

Q_SIGNALS:
    Q_SCRIPTABLE void StatusNotifierItemRegistered(const QString& service);

private Q_SLOTS:
    void onLayoutUpdated(uint revision, int parent);
    void onPropertiesUpdated(const QDBusMessage& message);

private:
    // Owns the watcher's name, once no other desktop on the bus does; false after the time-out.
    bool takeWatcherName();
    QDBusMessage call(const QDBusMessage& message);
    QDBusMessage menuCall(const QString& method, const QVariantList& arguments);
    QString menuPath();

    ServiceConnection m_connection;
    bool m_running = false;
    QStringList m_items;
    QString m_subscribed;
    int m_layoutUpdates = 0;
    int m_propertyUpdates = 0;
    QString m_layoutSignature;
};

} // namespace corvane::test
