/*
 * Puts one tray item on the bus in a fixed order: the item object, its menu, the bus name, and
 * then registration with the watcher. The constructor exports both objects and asks for the name;
 * the answer leads to nameGranted(), which registers the item, or to nameRefused(), which takes
 * the objects off again. Hosts read the properties and are told of a new icon or tooltip by
 * signals, while their clicks come back as menuRequested. The flags m_nameAsked and m_refused
 * record how far this got, and the destructor undoes just that much.
 */
#include "Tray/StatusNotifierItem.h"

#include "Tray/DBusMenuExporter.h"

#include "Log/Logger.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include <atomic>

namespace corvane::platform {

namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("tray"));
    return logger;
}

// The counter keeps names apart when one process makes several items: in process 4200 the second
// item is org.kde.StatusNotifierItem-4200-2.
QString nextServiceName() {
    static std::atomic<int> instances{0};
    return QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(++instances);
}

// RequestName's flag and answer, as the bus daemon numbers them.
constexpr uint doNotQueue = 4;
constexpr uint primaryOwner = 1;

} // namespace

StatusNotifierItem::StatusNotifierItem(QString id, QString title, QMenu* menu, QDBusConnection connection,
                                       QObject* parent)
    : QObject(parent), m_id(std::move(id)), m_title(std::move(title)), m_connection(std::move(connection)),
      m_menu(new DBusMenuExporter(menu, this)), m_service(nextServiceName()) {
    // The properties carry custom structures, so their types must be known to QtDBus before the
    // object is exported.
    registerTrayDBusTypes();
    if (!m_connection.isConnected())
        return;
    if (!m_connection.registerObject(QString::fromLatin1(kItemPath), this,
                                     QDBusConnection::ExportScriptableContents)) {
        log().warning(QStringLiteral("The tray item's path is taken"));
        return;
    }
    // An item without its menu is of no use to a host, so a failed menu export takes the item off
    // the bus too.
    if (!m_menu->exportOn(m_connection, QString::fromLatin1(kMenuPath))) {
        m_connection.unregisterObject(QString::fromLatin1(kItemPath));
        return;
    }
    // Set only after both objects are exported; an early return above leaves it false, and the
    // destructor then has nothing to undo.
    m_nameAsked = true;
    // Asked for without waiting on the bus; the watcher hears of the item once the name is ours.
    QDBusMessage request = busCall(QStringLiteral("RequestName"));
    // With this flag the bus refuses a taken name at once instead of queueing the request, so one
    // answer settles the matter.
    request << m_service << doNotQueue;
    auto* pending = new QDBusPendingCallWatcher(m_connection.asyncCall(request), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        // An error and any answer other than primary ownership are both handled as a refusal.
        if (reply.isValid() && reply.value() == primaryOwner)
            nameGranted();
        else
            nameRefused();
    });
}

StatusNotifierItem::~StatusNotifierItem() {
    if (!m_nameAsked)
        return;
    // Dropping the name is what tells the watcher and the hosts that the item is gone. The bus
    // answers one connection's calls in order, so this also drops a name still being granted.
    if (!m_refused) {
        QDBusMessage release = busCall(QStringLiteral("ReleaseName"));
        release << m_service;
        // Sent without waiting for an answer, so destruction does not block on the bus.
        m_connection.send(release);
    }
    m_connection.unregisterObject(QString::fromLatin1(kMenuPath));
    m_connection.unregisterObject(QString::fromLatin1(kItemPath));
}

QDBusMessage StatusNotifierItem::busCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

void StatusNotifierItem::nameGranted() {
    // The service watcher is set up before the first registration, so a StatusNotifierWatcher that
    // appears between the two steps is still noticed.
    m_exported = true;
    // A watcher that starts (or starts again) after us knows no item: tell it.
    m_watcher = new QDBusServiceWatcher(QString::fromLatin1(kWatcherService), m_connection,
                                        QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &StatusNotifierItem::registerWithWatcher);
    registerWithWatcher();
}

void StatusNotifierItem::nameRefused() {
    // Tells the destructor that there is no name to release.
    m_refused = true;
    log().warning(QStringLiteral("The tray item's bus name %1 was refused"), {publicValue(m_service)});
    m_connection.unregisterObject(QString::fromLatin1(kMenuPath));
    m_connection.unregisterObject(QString::fromLatin1(kItemPath));
}

// Builds the list of sizes a host can pick from. A 64x64 image with a pixel ratio of 2 gives two
// entries, 64x64 and 32x32; with a ratio of 1 it gives one.
void StatusNotifierItem::setIcon(const QImage& image) {
    DBusImageList icon{DBusImage::fromImage(image)};
    if (image.devicePixelRatio() > 1)
        icon.append(DBusImage::fromImage(image.scaled(image.size() / image.devicePixelRatio(),
                                                      Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // The comparison covers sizes and pixel bytes, so setting the same picture again does not make
    // hosts fetch the icon anew.
    if (icon == m_icon)
        return;
    m_icon = icon;
    Q_EMIT NewIcon();
}

void StatusNotifierItem::setToolTipTitle(const QString& text) {
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    Q_EMIT NewToolTip();
}

// Both this and Activate pass the point on through menuRequested, which is not scriptable and so
// stays inside the process.
void StatusNotifierItem::ContextMenu(int x, int y) {
    Q_EMIT menuRequested(QPoint(x, y));
}

void StatusNotifierItem::Activate(int x, int y) {
    Q_EMIT menuRequested(QPoint(x, y));
}

// Like Scroll, it does nothing but stays exported, so that a host's call gets a normal reply
// rather than an unknown-method error.
void StatusNotifierItem::SecondaryActivate(int x, int y) {
    Q_UNUSED(x);
    Q_UNUSED(y);
}

void StatusNotifierItem::Scroll(int delta, const QString& orientation) {
    Q_UNUSED(delta);
    Q_UNUSED(orientation);
}

// Runs once when the name is granted and again each time a watcher takes its name, since a new
// watcher has no record of earlier registrations.
void StatusNotifierItem::registerWithWatcher() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kWatcherService), QString::fromLatin1(kWatcherPath),
        QString::fromLatin1(kWatcherInterface), QStringLiteral("RegisterStatusNotifierItem"));
    // The watcher gets the bus name alone, without an object path.
    call << m_service;
    auto* pending = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* finished) {
        // No watcher yet is no failure: the item registers when one appears.
        if (finished->isError() && finished->error().type() != QDBusError::ServiceUnknown)
            log().notice(QStringLiteral("The tray host refused the item: %1"),
                         {publicValue(finished->error().name())});
        finished->deleteLater();
    });
}

} // namespace corvane::platform
