/*
 * Acts as the notification daemon through slots exported on a bus connection of its own. Notify
 * records each request and keeps the list of shown ids, which decides whether a later replacement
 * reuses its id and whether closing sends a signal. Badge updates come in by a separate
 * subscription to one sender's signal. The waits run a nested event loop and check the records
 * again after each arrival.
 */
#include "FakeNotificationService.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>

namespace corvane::test {

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

int nextInstance() {
    static int count = 0;
    return ++count;
}

} // namespace

FakeNotificationService::FakeNotificationService(int instance, QString name)
    : m_connection(QStringLiteral("fake-notifications-%1").arg(instance)), m_name(std::move(name)) {
    // The slots aren't marked scriptable, so they need ExportAllSlots to be callable. The object
    // goes up before the name, so a client that sees the name can call it at once.
    m_connection.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
    m_connection.registerService(m_name);
}

FakeNotificationService::FakeNotificationService(const QString& name)
    : FakeNotificationService(nextInstance(), name) {}

// Draws two numbers, one for the service name and one for the connection name: the first instance
// in a process gets .n1 and fake-notifications-2. They only have to be unique.
FakeNotificationService::FakeNotificationService()
    : FakeNotificationService(QStringLiteral("com.hollin.corvanevpn.test.Notifications.p%1")
                                  .arg(QCoreApplication::applicationPid()) +
                              QStringLiteral(".n%1").arg(nextInstance())) {}

FakeNotificationService::~FakeNotificationService() {
    m_connection.close();
}

uint FakeNotificationService::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                     const QString& summary, const QString& body, const QStringList& actions,
                                     const QVariantMap& hints, int expireTimeout) {
    // An id is reused only while it is shown. A first Notify returns 1, and replacing 1 returns 1
    // again, with two records but one shown id; once 1 is closed, replacing it returns 2.
    const uint id = replacesId != 0 && m_shown.contains(replacesId) ? replacesId : m_nextId++;
    if (!m_shown.contains(id))
        m_shown.append(id);
    m_notifications.append({id, appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    Q_EMIT notified();
    return id;
}

QStringList FakeNotificationService::GetCapabilities() {
    return m_capabilities;
}

// On the bus the return value comes first and the reference parameters follow as further results:
// name, vendor, version, specification version.
QString FakeNotificationService::GetServerInformation(QString& vendor, QString& version,
                                                      QString& specVersion) {
    vendor = QStringLiteral("Tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake-notifications");
}

// Reason 3 stands for a close by this call, 2 in closeByUser for a dismissal. The u suffix keeps
// the reason unsigned on the wire. An id not shown is ignored without a signal.
void FakeNotificationService::CloseNotification(uint id) {
    if (m_shown.removeAll(id) > 0)
        emitSignal(QStringLiteral("NotificationClosed"), {id, 3u});
}

// Neither checks the id nor closes the notification, so it stays in shown() after a click.
void FakeNotificationService::invokeAction(uint id, const QString& action) {
    emitSignal(QStringLiteral("ActionInvoked"), {id, action});
}

void FakeNotificationService::closeByUser(uint id) {
    if (m_shown.removeAll(id) > 0)
        emitSignal(QStringLiteral("NotificationClosed"), {id, 2u});
}

void FakeNotificationService::forgeAction(QDBusConnection from, uint id, const QString& action) {
    QDBusMessage message = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
    message.setArguments({id, action});
    from.send(message);
}

void FakeNotificationService::emitSignal(const QString& name, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createSignal(kPath, kInterface, name);
    message.setArguments(arguments);
    m_connection.bus().send(message);
}

void FakeNotificationService::watchBadges(const QString& sender) {
    m_connection.connect(sender, QStringLiteral("/com/hollin/corvanevpn/LauncherEntry"),
                         QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"), this,
                         SLOT(onBadge(QString, QVariantMap)));
}

// A property missing from the update is recorded as 0 or false, not as the previous value.
void FakeNotificationService::onBadge(const QString& appUri, const QVariantMap& properties) {
    m_badges.append({appUri, properties.value(QStringLiteral("count")).toLongLong(),
                     properties.value(QStringLiteral("count-visible")).toBool()});
    Q_EMIT badgeUpdated();
}

bool FakeNotificationService::waitForNotifications(qsizetype count, int timeoutMs) {
    return waitFor([this, count] { return m_notifications.size() >= count; }, SIGNAL(notified()), timeoutMs);
}

bool FakeNotificationService::waitForBadges(qsizetype count, int timeoutMs) {
    return waitFor([this, count] { return m_badges.size() >= count; }, SIGNAL(badgeUpdated()), timeoutMs);
}

// Arrivals from before the call count, hence the first check. Each signal ends one turn of the
// loop, so waiting for three new notifications can take three turns. The timer isn't restarted
// between them: the time-out covers the whole wait.
bool FakeNotificationService::waitFor(const std::function<bool()>& done, const char* signal, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection arrival = connect(this, signal, &loop, SLOT(quit()));
    timer.start(timeoutMs);
    while (!done() && timer.isActive())
        loop.exec();
    disconnect(arrival);
    return done();
}

} // namespace corvane::test
