#pragma once

// The structures the tray protocols carry over D-Bus (status notifier items and exported menus),
// with their marshalling. Register them once before an object that uses them is exported.

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace corvane::platform {

// A menu item and, to the depth asked for, its children: (ia{sv}av).
struct DBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

// One item's properties: (ia{sv}).
struct DBusMenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemPropertiesList = QList<DBusMenuItemProperties>;

// The names of an item's properties that went back to their defaults: (ias).
struct DBusMenuItemRemovedProperties {
    int id = 0;
    QStringList names;
};
using DBusMenuItemRemovedPropertiesList = QList<DBusMenuItemRemovedProperties>;

// One event of a group: item, event name, data, time stamp: (isvu).
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

// One size of an icon, ARGB32 pixels in network byte order: (iiay).
struct DBusImage {
    int width = 0;
    int height = 0;
    QByteArray pixels;

    bool operator==(const DBusImage&) const = default;
    static DBusImage fromImage(const QImage& image);
};
using DBusImageList = QList<DBusImage>;

// An item's tip: icon name, icon images, title and text: (sa(iiay)ss).
struct DBusToolTip {
    QString iconName;
    DBusImageList images;
    QString title;
    QString text;
};

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemRemovedProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemRemovedProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusImage& image);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusImage& image);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusToolTip& tip);

// Makes the types above known to QtDBus; safe to call more than once.
void registerTrayDBusTypes();

} // namespace corvane::platform

Q_DECLARE_METATYPE(corvane::platform::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(corvane::platform::DBusMenuItemProperties)
Q_DECLARE_METATYPE(corvane::platform::DBusMenuItemRemovedProperties)
Q_DECLARE_METATYPE(corvane::platform::DBusMenuEvent)
Q_DECLARE_METATYPE(corvane::platform::DBusImage)
Q_DECLARE_METATYPE(corvane::platform::DBusToolTip)
