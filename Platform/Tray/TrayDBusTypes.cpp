/*
 * Converts the tray structures to and from their D-Bus form and makes them known to QtDBus. Each
 * type has a pair of stream operators that must handle the same fields in the same order, because
 * D-Bus structures carry no field names and the order is the wire signature. Icons are first
 * turned into bytes by DBusImage::fromImage, and menu layouts nest by wrapping each child in a
 * variant. registerTrayDBusTypes() has to run before these types travel in a call, a signal or a
 * property.
 */
#include "Tray/TrayDBusTypes.h"

#include <QDBusMetaType>
#include <QtEndian>

namespace corvane::platform {

// Copies the picture into a tightly packed buffer, row by row from the top. A null image gives
// zero width, zero height and no bytes.
DBusImage DBusImage::fromImage(const QImage& image) {
    // Fixes one pixel layout, 32 bits with alpha not premultiplied, whatever format the caller's
    // image has; the loop below relies on it.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    DBusImage out{argb.width(), argb.height(), {}};
    // Four bytes for each pixel, so 22x22 takes 1936 bytes. The cast comes first so that the
    // product is computed in qsizetype and not in int.
    out.pixels.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto* target = reinterpret_cast<uchar*>(out.pixels.data());
    for (int y = 0; y < argb.height(); ++y) {
        // Each pixel is a number in the machine's own byte order. Writing it big-endian puts alpha
        // first on every machine: 0xFF102030 becomes the bytes FF 10 20 30.
        const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x, target += 4)
            qToBigEndian(line[x], target);
    }
    return out;
}

// Recursive: streaming a child inside its variant calls this operator again, down to items without
// children.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    // A D-Bus signature can't contain itself, so children travel as variants. Naming the element
    // type here gives the array its signature even when there are no children.
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const DBusMenuLayoutItem& child : item.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    // The target may hold children from an earlier read; without this the new ones would be added
    // to them.
    item.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        DBusMenuLayoutItem read;
        // A structure inside a variant arrives still marshalled, as a QDBusArgument, and is read
        // by this same operator one level down.
        child.variant().value<QDBusArgument>() >> read;
        item.children.append(read);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

// Marshals the same leading fields as a layout item, but without the children array, so the two
// signatures differ and the types can't stand in for each other.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemRemovedProperties& item) {
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemRemovedProperties& item) {
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

// The event's data is a QDBusVariant, so it keeps its own type on the wire and the structure's
// signature stays the same for every kind of event.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event) {
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event) {
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

// The pixels go out as one byte array, which is why fromImage has already settled their byte
// order.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusImage& image) {
    argument.beginStructure();
    argument << image.width << image.height << image.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusImage& image) {
    argument.beginStructure();
    argument >> image.width >> image.height >> image.pixels;
    argument.endStructure();
    return argument;
}

// The image list is marshalled through the DBusImage operators, so a change to that structure
// changes the tooltip's signature as well.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusToolTip& tip) {
    argument.beginStructure();
    argument << tip.iconName << tip.images << tip.title << tip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusToolTip& tip) {
    argument.beginStructure();
    argument >> tip.iconName >> tip.images >> tip.title >> tip.text;
    argument.endStructure();
    return argument;
}

void registerTrayDBusTypes() {
    // The initializer of a static local runs once, even with several threads calling, so later
    // calls cost only a check.
    static const bool registered = [] {
        // Element types come before the lists and structures that contain them, because QtDBus
        // works out a signature by marshalling a sample value.
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuItemProperties>();
        qDBusRegisterMetaType<DBusMenuItemPropertiesList>();
        qDBusRegisterMetaType<DBusMenuItemRemovedProperties>();
        qDBusRegisterMetaType<DBusMenuItemRemovedPropertiesList>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<DBusMenuEventList>();
        qDBusRegisterMetaType<DBusImage>();
        qDBusRegisterMetaType<DBusImageList>();
        qDBusRegisterMetaType<DBusToolTip>();
        // QtDBus finds a slot's or signal's parameter types by the names written in its signature,
        // and an alias is not the name its type was registered under.
        QMetaType::registerNormalizedTypedef("corvane::platform::DBusMenuItemPropertiesList",
                                             QMetaType::fromType<DBusMenuItemPropertiesList>());
        QMetaType::registerNormalizedTypedef("corvane::platform::DBusMenuItemRemovedPropertiesList",
                                             QMetaType::fromType<DBusMenuItemRemovedPropertiesList>());
        QMetaType::registerNormalizedTypedef("corvane::platform::DBusMenuEventList",
                                             QMetaType::fromType<DBusMenuEventList>());
        QMetaType::registerNormalizedTypedef("corvane::platform::DBusImageList",
                                             QMetaType::fromType<DBusImageList>());
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace corvane::platform
