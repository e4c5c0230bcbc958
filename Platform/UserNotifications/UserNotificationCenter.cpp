/*
 * Shows notifications and a launcher badge over D-Bus and reports when one is activated or closed.
 * A request passed to add waits in m_waiting until the service has said whether it reads markup,
 * then goes through notify; the id in the reply is kept by remember. m_idByIdentifier leads from a
 * request's identifier to that id and m_shown leads back, which is how incoming signals are
 * matched to requests. A change of the service's owner makes the markup answer void. Without a bus
 * connection nothing is sent and authorization is denied.
 */
#include "UserNotifications/UserNotificationCenter.h"

#include "Bus/OwnerSignals.h"
#include "Log/Logger.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>

#include <QCoroDBusPendingCall>

namespace corvane::platform {

namespace {

// A service that doesn't answer within this counts as absent.
constexpr int kCallTimeoutMs = 5000;

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("notifications"));
    return logger;
}

} // namespace

UserNotificationCenter::UserNotificationCenter(QDBusConnection connection, QString applicationName,
                                               QString desktopEntry, QString service, QObject* parent)
    : QObject(parent), m_connection(std::move(connection)), m_applicationName(std::move(applicationName)),
      m_desktopEntry(std::move(desktopEntry)), m_service(std::move(service)) {
    // Without a bus no slot is connected, so the signal handlers, which use m_fromService
    // unchecked, are not reached from it.
    if (!m_connection.isConnected())
        return;
    // Only what the name's current owner sends counts. Subscribed without naming it, so that nothing
    // waits for the bus here; the owner is checked on each signal instead.
    m_fromService = std::make_unique<OwnerSignals>(m_connection, m_service, this);
    const QString path = QString::fromLatin1(kPath);
    const QString interface = QString::fromLatin1(kInterface);
    // The empty service name matches any sender. The trailing QDBusMessage parameter makes Qt pass
    // the signal's message along, which deliver needs to judge the sender.
    m_connection.connect(QString(), path, interface, QStringLiteral("ActionInvoked"), this,
                         SLOT(onActionInvoked(uint, QString, QDBusMessage)));
    m_connection.connect(QString(), path, interface, QStringLiteral("NotificationClosed"), this,
                         SLOT(onClosed(uint, uint, QDBusMessage)));
    // How bodies are read is the current owner's matter: another daemon taking the name is asked anew.
    auto* owner =
        new QDBusServiceWatcher(m_service, m_connection, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        m_bodyMarkup.reset();
        // Lets a GetCapabilities reply still on its way be recognised as the former owner's.
        ++m_owners;
    });
}

QCoro::Task<AuthorizationStatus> UserNotificationCenter::authorizationStatus() {
    if (!m_connection.isConnected())
        co_return AuthorizationStatus::denied;
    const QDBusMessage question =
        QDBusMessage::createMethodCall(m_service, QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                       QStringLiteral("GetServerInformation"));
    // Only the type of the answer counts, not its contents: a missing service, an error and a
    // timeout all arrive as an error message and mean denied.
    const QDBusMessage answer = co_await m_connection.asyncCall(question, kCallTimeoutMs);
    co_return answer.type() == QDBusMessage::ReplyMessage ? AuthorizationStatus::authorized
                                                          : AuthorizationStatus::denied;
}

// Asks the person nothing: a service that answers is taken as permission.
QCoro::Task<bool> UserNotificationCenter::requestAuthorization() {
    const AuthorizationStatus status = co_await authorizationStatus();
    co_return status == AuthorizationStatus::authorized;
}

// Escapes the text for a service that parses markup and leaves it alone for one that would show
// the entities literally. With markup, "A & B < C" becomes "A &amp; B &lt; C". Each source
// character is looked at once, so the ampersand of an added entity is not escaped again.
QString notificationBody(const QString& text, bool serviceReadsMarkup) {
    if (!serviceReadsMarkup)
        return text;
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

void UserNotificationCenter::add(const NotificationRequest& request) {
    if (!m_connection.isConnected())
        return;
    if (m_bodyMarkup) {
        notify(request);
        return;
    }
    // Texts come from the service and from place names: they go out only once it is known how the
    // notification service reads them.
    m_waiting.append(request);
    // Only the request that finds the queue empty asks; three added in a row cause one
    // GetCapabilities call and go out together, in order, when it is answered.
    if (m_waiting.size() == 1)
        askForCapabilities();
}

void UserNotificationCenter::askForCapabilities() {
    const QDBusMessage question =
        QDBusMessage::createMethodCall(m_service, QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                       QStringLiteral("GetCapabilities"));
    // As a child of this object the watcher goes with it, so the handler can't run on a destroyed
    // center.
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(question, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, owners = m_owners](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                // The answer came from an owner that has since gone: ask the one there now.
                if (owners != m_owners) {
                    // Returns with m_waiting untouched, so the requests wait for the new answer.
                    // For example, a question sent at count 3 whose reply comes at count 4 is
                    // asked again.
                    askForCapabilities();
                    return;
                }
                // Emptied before the error test: the failed requests are dropped, and the next add
                // finds size 1 and asks again. Left in place, they would keep the size above 1 and
                // no further question would be sent.
                const QList<NotificationRequest> waiting = std::exchange(m_waiting, {});
                // No service, or none that answers: nothing can be shown, and the next request asks again.
                if (reply.isError()) {
                    log().warning("Couldn't show a notification: %1", {publicValue(reply.error().name())});
                    return;
                }
                // Must be set before the loop, since notify dereferences it.
                m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
                for (const NotificationRequest& request : waiting)
                    notify(request);
            });
}

// Needs m_bodyMarkup to hold a value; add and the capabilities handler see to that. The id comes
// back later, so the request is captured by copy for remember.
void UserNotificationCenter::notify(const NotificationRequest& request) {
    QDBusMessage notify = QDBusMessage::createMethodCall(
        m_service, QString::fromLatin1(kPath), QString::fromLatin1(kInterface), QStringLiteral("Notify"));
    // The list alternates action key and label, so this is one action, shown as "Open".
    const QStringList actions{QString::fromLatin1(kDefaultAction), QStringLiteral("Open")};
    const QVariantMap hints{{QStringLiteral("desktop-entry"), m_desktopEntry}};
    // An id of 0 asks for a new notification; a known identifier sends its earlier id, so that the
    // service replaces that one. The final -1 leaves the time on screen to the service.
    notify << m_applicationName << m_idByIdentifier.value(request.identifier, 0u) << m_desktopEntry
           << request.title << notificationBody(request.body, *m_bodyMarkup) << actions << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(notify, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    log().warning("Couldn't show a notification: %1", {publicValue(reply.error().name())});
                    return;
                }
                remember(reply.value(), request);
            });
}

void UserNotificationCenter::setBadgeCount(qint64 count) {
    if (!m_connection.isConnected())
        return;
    QDBusMessage update =
        QDBusMessage::createSignal(QString::fromLatin1(kLauncherPath),
                                   QString::fromLatin1(kLauncherInterface), QStringLiteral("Update"));
    // A count of 0 or less hides the badge; 3 shows it.
    const QVariantMap properties{{QStringLiteral("count"), count},
                                 {QStringLiteral("count-visible"), count > 0}};
    update << QStringLiteral("application://%1.desktop").arg(m_desktopEntry) << properties;
    // A broadcast signal with no reply, so nothing tells whether a launcher took it up.
    m_connection.send(update);
}

void UserNotificationCenter::remember(uint id, const NotificationRequest& request) {
    // If the identifier had id 7 and the service now returns 9, the entry for 7 is dropped so that
    // one identifier doesn't keep two. If 7 comes back, the insert below simply overwrites it.
    if (const auto previous = m_idByIdentifier.constFind(request.identifier);
        previous != m_idByIdentifier.constEnd() && *previous != id)
        m_shown.remove(*previous);
    m_idByIdentifier.insert(request.identifier, id);
    m_shown.insert(id, Shown{request.identifier, request.userInfo});
    Q_EMIT shownChanged();
}

UserNotificationCenter::~UserNotificationCenter() = default;

void UserNotificationCenter::onActionInvoked(uint id, const QString& action, const QDBusMessage& message) {
    // The work is handed over as a callback, to run only if the message proves to come from the
    // service's current owner.
    m_fromService->deliver(message, [this, id, action] { actionInvoked(id, action); });
}

void UserNotificationCenter::onClosed(uint id, uint reason, const QDBusMessage& message) {
    m_fromService->deliver(message, [this, id, reason] { closed(id, reason); });
}

void UserNotificationCenter::actionInvoked(uint id, const QString& action) {
    const auto shown = m_shown.constFind(id);
    if (shown == m_shown.constEnd())
        return; // another application's notification, or one already gone
    // The entry stays in m_shown after an action; it goes when the service reports the
    // notification closed.
    Q_EMIT responded(NotificationResponse{shown->identifier, action, shown->userInfo});
}

void UserNotificationCenter::closed(uint id, uint /*reason*/) {
    const auto shown = m_shown.constFind(id);
    if (shown == m_shown.constEnd())
        return;
    // The identifier may already lead to a newer notification; that link must survive the closing
    // of an older id.
    if (m_idByIdentifier.value(shown->identifier) == id)
        m_idByIdentifier.remove(shown->identifier);
    // Erased last, because the lines above still read the identifier through this iterator.
    m_shown.erase(shown);
    Q_EMIT shownChanged();
}

} // namespace corvane::platform
