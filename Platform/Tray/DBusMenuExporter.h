#pragma once

#include "Tray/TrayDBusTypes.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class QAction;
class QMenu;

namespace corvane::platform {

// A QMenu exported over D-Bus as com.canonical.dbusmenu, the way status-notifier hosts draw a
// tray's menu: plain items only (labels, enabled and visible states, separators, submenus, check
// marks, images), read from the menu's actions whenever the host asks. The menu's aboutToShow is
// emitted when the host is about to show it, so that a menu built on opening is built here too.
// Changes reach the host once per turn of the event loop, and only what changed: LayoutUpdated
// when items came or went, ItemsPropertiesUpdated with the properties that took other values. An
// item keeps its id while its action lives. A click runs the action's trigger after the call has
// returned.
class DBusMenuExporter : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    static constexpr const char* kInterface = "com.canonical.dbusmenu";
    static constexpr int kRootID = 0;

    explicit DBusMenuExporter(QMenu* menu, QObject* parent = nullptr);
    ~DBusMenuExporter() override;

    // Exports the menu at `path`; false when the path is taken or there is no bus.
    bool exportOn(QDBusConnection connection, const QString& path);

    // A menu item's text as a host shows it: Qt's "&" marks gone ("&&" is a literal "&"), "_"
    // doubled (a host's own mark), and a detail after a tab set off by a middle dot.
    static QString label(const QString& actionText);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }
    uint revision() const { return m_revision; }

public Q_SLOTS:
    Q_SCRIPTABLE uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                corvane::platform::DBusMenuLayoutItem& layout);
    Q_SCRIPTABLE corvane::platform::DBusMenuItemPropertiesList
    GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    Q_SCRIPTABLE QDBusVariant GetProperty(int id, const QString& name);
    Q_SCRIPTABLE void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    Q_SCRIPTABLE QList<int> EventGroup(const corvane::platform::DBusMenuEventList& events);
    Q_SCRIPTABLE bool AboutToShow(int id);
    Q_SCRIPTABLE QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    Q_SCRIPTABLE void
    ItemsPropertiesUpdated(const corvane::platform::DBusMenuItemPropertiesList& updatedProps,
                           const corvane::platform::DBusMenuItemRemovedPropertiesList& removedProps);
    Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);
    Q_SCRIPTABLE void ItemActivationRequested(int id, uint timestamp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int idOf(QAction* action);
    // The item's action; null for the root and for an id that no item has (any more).
    QAction* actionOf(int id) const;
    bool knows(int id) const;
    // The menu whose items are the item's children: the root menu, a submenu, or none.
    QMenu* menuOf(int id) const;
    void watch(QMenu* menu);
    QVariantMap propertiesOf(int id) const;
    DBusMenuLayoutItem layoutOf(int id, int depth, const QStringList& names);
    bool aboutToShow(int id);
    bool event(int id, const QString& eventId);
    // Answers a D-Bus caller with an error naming the unknown item.
    void unknownItem(int id);
    // The ids of each menu's items, from the root down, as the menus hold them now.
    using Shape = QHash<int, QList<int>>;
    void shapeOf(int id, Shape& shape);
    // Takes down what the host was told of the item: the base of the next update's comparison.
    void publish(int id, const QVariantMap& properties) { m_published.insert(id, properties); }
    // A read never stands for an announcement: another host, or a change queued before the read,
    // still needs the update. A read only gives an item seen for the first time its starting values.
    void knowFirst(int id, const QVariantMap& properties) {
        if (!m_published.contains(id))
            m_published.insert(id, properties);
    }
    void scheduleUpdate();
    // Sends what changed since the last update; true when the layout did.
    bool sendUpdate();

    QPointer<QMenu> m_menu;
    QDBusConnection m_connection;
    QString m_path;
    bool m_exported = false;
    uint m_revision = 1;
    int m_nextID = 1;
    QHash<QAction*, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
    QSet<QMenu*> m_watched;
    bool m_layoutChanged = false;
    Shape m_shape;
    QHash<int, QVariantMap> m_published;
    QSet<int> m_changedItems;
    bool m_updateScheduled = false;
};

} // namespace corvane::platform
