/*
 * Plays the desktop's side of a tray icon on D-Bus, so tests can see and click what the
 * application shows. The constructor exports a StatusNotifierWatcher and waits for its bus name;
 * an item then registers itself, and the later calls address the item registered last. Properties
 * and menu are fetched over the bus from that item, and menu replies are unpacked into a
 * DesktopMenuItem tree. The item lives in the same process and answers on the same thread, so each
 * request waits while events keep running.
 */
#include "DesktopTray.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <chrono>

#include <atomic>

namespace corvane::test {

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");

// Qt keeps connections by name for the whole process, so each tray needs a fresh name to get a
// connection of its own. The counter is atomic, so calls from several threads still get different
// names.
QString nextConnectionName() {
    static std::atomic<int> made{0};
    return QStringLiteral("desktop-tray-%1").arg(++made);
}

// Reads one menu node: its id, its properties, then an array of children. Each child is wrapped in
// a variant holding another node of the same shape, hence the recursion. The reads must follow
// this order, because a QDBusArgument is consumed as it is read.
DesktopMenuItem readItem(const QDBusArgument& argument) {
    DesktopMenuItem item;
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        item.children.append(readItem(child.variant().value<QDBusArgument>()));
    }
    argument.endArray();
    argument.endStructure();
    return item;
}

} // namespace

// Separators show up as "-", so a list of labels also reveals where the menu is divided.
QString DesktopMenuItem::label() const {
    if (properties.value(QStringLiteral("type")).toString() == QLatin1String("separator"))
        return QStringLiteral("-");
    return properties.value(QStringLiteral("label")).toString();
}

QStringList DesktopMenuItem::labels() const {
    QStringList out;
    for (const DesktopMenuItem& child : children)
        out.append(child.label());
    return out;
}

// Searches depth first and returns the first match, so an entry inside an earlier submenu wins
// over a later one at this level. The pointer leads into this tree and is valid only as long as
// the tree is alive and unchanged.
const DesktopMenuItem* DesktopMenuItem::find(const QString& wanted) const {
    for (const DesktopMenuItem& child : children) {
        if (child.label() == wanted)
            return &child;
        if (const DesktopMenuItem* found = child.find(wanted))
            return found;
    }
    return nullptr;
}

DesktopTray::DesktopTray() : m_connection(nextConnectionName()) {
    // The object is exported before the name is taken, so whoever sees the name appear can already
    // call the watcher. A failing step skips the rest and leaves m_running false.
    m_running = m_connection.bus().isConnected() &&
                m_connection.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                            QDBusConnection::ExportScriptableContents) &&
                takeWatcherName();
}

bool DesktopTray::takeWatcherName() {
    // Another test program on the shared bus may be a desktop right now: wait until it is done.
    QDBusServiceWatcher other(kWatcherService, m_connection.bus(),
                              QDBusServiceWatcher::WatchForUnregistration);
    // The spy is in place before the first attempt; otherwise a release between a failed attempt
    // and the wait would go unnoticed.
    QSignalSpy gone(&other, &QDBusServiceWatcher::serviceUnregistered);
    const QDeadlineTimer deadline(std::chrono::minutes(2));
    // Tries again after each release, because another waiting program may get the name first. The
    // two minutes cover all the attempts together.
    while (!m_connection.registerService(kWatcherService))
        if (deadline.hasExpired() || !gone.wait(int(deadline.remainingTime())))
            return false;
    return true;
}

DesktopTray::~DesktopTray() {
    m_connection.close();
}

bool DesktopTray::isOnBus(const QString& service) const {
    return m_connection.bus().interface()->isServiceRegistered(service);
}

void DesktopTray::RegisterStatusNotifierItem(const QString& service) {
    // A registration names a bus name that belongs to its sender.
    const QString owner = m_connection.bus().interface()->serviceOwner(service);
    // serviceOwner() turns any bus name into the unique name of its connection, which is also the
    // form message().service() has, so the two can be compared.
    if (owner != message().service()) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("not the sender's name"));
        return;
    }
    // The test bus is shared: a program that another test runs at the same time registers too.
    if (owner != QDBusConnection::sessionBus().baseService()) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not the item under test"));
        return;
    }
    // Reached only for a name owned by this process's session-bus connection, which is separate
    // from m_connection.
    m_items.append(service);
    Q_EMIT StatusNotifierItemRegistered(service);
}

void DesktopTray::RegisterStatusNotifierHost(const QString& service) {
    Q_UNUSED(service);
}

void DesktopTray::onLayoutUpdated(uint revision, int parent) {
    Q_UNUSED(revision);
    Q_UNUSED(parent);
    ++m_layoutUpdates;
}

void DesktopTray::onPropertiesUpdated(const QDBusMessage& message) {
    Q_UNUSED(message);
    ++m_propertyUpdates;
}

// The bus call gives up after 10 seconds and the wait after 15, so normally the call's own
// time-out ends it first.
QDBusMessage DesktopTray::call(const QDBusMessage& message) {
    // The item answers on the test's own thread: keep its events turning while waiting.
    QDBusPendingCall pending = m_connection.bus().asyncCall(message, 10000);
    // A call that never finished answers as an error, which the caller's expectation reports.
    if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, 15000))
        return message.createErrorReply(QDBusError::Timeout, QStringLiteral("no answer"));
    return pending.reply();
}

QVariant DesktopTray::itemProperty(const QString& name) {
    // With no item registered, value(-1) gives an empty name, where last() would not be allowed.
    QDBusMessage get = QDBusMessage::createMethodCall(m_items.value(m_items.size() - 1), kItemPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kItemInterface << name;
    const QDBusMessage reply = call(get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get returns the property wrapped in a D-Bus variant, which is removed here.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

// Structures and arrays that Qt has no type for arrive as an unread QDBusArgument that knows its
// signature. Values already converted to a Qt type are mapped back to theirs.
QString DesktopTray::itemPropertySignature(const QString& name) {
    const QVariant value = itemProperty(name);
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    return QString::fromLatin1(QDBusMetaType::typeToSignature(value.metaType()));
}

// Also subscribes to the menu's change signals the first time a path is seen. Remembering the path
// keeps later calls from connecting again and counting each signal twice.
QString DesktopTray::menuPath() {
    const QString path = itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    if (!path.isEmpty() && m_subscribed != path) {
        m_connection.connect(m_items.last(), path, kMenuInterface, QStringLiteral("LayoutUpdated"), this,
                             SLOT(onLayoutUpdated(uint, int)));
        m_connection.connect(m_items.last(), path, kMenuInterface, QStringLiteral("ItemsPropertiesUpdated"),
                             this, SLOT(onPropertiesUpdated(QDBusMessage)));
        m_subscribed = path;
    }
    return path;
}

// Without an item the result is an invalid message, which readMenu() turns into an empty menu.
QDBusMessage DesktopTray::menuCall(const QString& method, const QVariantList& arguments) {
    if (m_items.isEmpty())
        return {};
    QDBusMessage message = QDBusMessage::createMethodCall(m_items.last(), menuPath(), kMenuInterface, method);
    message.setArguments(arguments);
    return call(message);
}

DesktopMenuItem DesktopTray::openMenu() {
    // Id 0 is the root of the menu. The item gets this notice first so that it can refresh its
    // entries before the layout is read.
    menuCall(QStringLiteral("AboutToShow"), {0});
    return readMenu();
}

DesktopMenuItem DesktopTray::readMenu() {
    // Asks for everything below the root: -1 sets no depth limit, and an empty list of names
    // selects all properties.
    const QDBusMessage reply = menuCall(QStringLiteral("GetLayout"), {0, -1, QStringList()});
    m_layoutSignature = reply.signature();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return {};
    // The first argument is the layout's revision; the second is the root node.
    return readItem(reply.arguments().at(1).value<QDBusArgument>());
}

QDBusMessage DesktopTray::click(int id) {
    // The arguments are the entry's id, the event, an event value that must travel as a variant,
    // and an unsigned timestamp, here zero.
    return menuCall(QStringLiteral("Event"),
                    {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())), 0u});
}

} // namespace corvane::test
