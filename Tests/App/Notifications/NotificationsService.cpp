/*
 * Sets up the signed-in model for the notification tests and builds the answers that the local
 * service gives it. The constructor stores a session and connects the model to the notification
 * centre, the token counter and the badge watcher; startWith() then scripts the first page and
 * count before it starts the model. From there a test changes the answers, calls the model and
 * looks at the requests and badges that result. The waiting methods turn the event loop, without
 * which neither requests nor signals would arrive.
 */
#include "NotificationsService.h"

#include "../../Core/Facade/FacadeTestOperations.h"
#include "AwaitTask.h"

#include <QEventLoop>
#include <QTimer>

namespace corvane::notificationstest {

namespace {

// Turns the event loop until `done` holds, woken by the signal; fails the test after the time-out.
template <typename Object, typename Signal>
void waitUntil(const std::function<bool()>& done, const Object* sender, Signal signal, const char* what) {
    // A condition that holds already must return here, as its signal may have been sent before and
    // not come again.
    if (done())
        return;
    QEventLoop loop;
    QTimer deadline;
    // Single shot is what makes isActive() false after the time-out, and that ends the loop below.
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    deadline.start(10000);
    // A signal merely wakes the loop and the condition is asked again. When two requests are
    // awaited, the first one leads back into exec().
    while (!done() && deadline.isActive())
        loop.exec();
    // A failed ASSERT leaves this function but not the test that called it, which goes on with its
    // next line.
    ASSERT_TRUE(done()) << "timed out waiting for " << what;
}

} // namespace

QJsonObject itemJson(const QString& id, bool read, const QString& link) {
    QJsonObject item{{"body", "Someone signed in from a new computer."},
                     {"category", "security"},
                     {"createdAt", "2027-05-01T09:30:00Z"},
                     {"id", id},
                     {"link", link},
                     {"read", read},
                     {"title", "New sign-in"}};
    if (read)
        item.insert(QStringLiteral("readAt"), QStringLiteral("2027-05-02T10:00:00Z"));
    return item;
}

// The total stays 45 whatever is passed. Tests move the end of the inbox with page and lastPage.
ScriptedResponse pageResponse(const QJsonArray& items, int page, int lastPage) {
    return ScriptedResponse::json(
        200,
        QJsonDocument(QJsonObject{
            {"data", items},
            {"meta", QJsonObject{{"lastPage", lastPage}, {"page", page}, {"perPage", 20}, {"total", 45}}}}));
}

ScriptedResponse dataResponse(const QJsonValue& data) {
    return ScriptedResponse::json(200, QJsonDocument(QJsonObject{{"data", data}}));
}

ScriptedResponse unreadResponse(int unread) {
    return dataResponse(QJsonObject{{"unread", unread}});
}

ScriptedResponse noContent() {
    return ScriptedResponse{204, {}, {}, {}};
}

ScriptedResponse failure(int status) {
    return ScriptedResponse::problem(status, "internal_error", QStringLiteral("Something broke"));
}

QJsonObject installationJson(const QString& id, bool enabled) {
    return {{"appVersion", "2.4.0"},
            {"createdAt", "2027-04-01T09:30:00Z"},
            {"current", false},
            {"enabled", enabled},
            {"id", id},
            {"label", "Ada's laptop"},
            {"lastSeenAt", "2027-05-01T09:30:00Z"},
            {"osPermission", true},
            {"platform", "macos"}};
}

QJsonObject userJson(bool security, bool account, bool renewal, bool announcements) {
    QJsonObject user = facadetest::userJson();
    // toObject() gives a copy, so the changed switches have to be put back into the user below.
    // The other notification entries stay as they were.
    QJsonObject notifications = user.value("notifications").toObject();
    notifications.insert("accountPush", account);
    notifications.insert("announcementsPush", announcements);
    notifications.insert("renewalPush", renewal);
    notifications.insert("securityPush", security);
    user.insert("notifications", notifications);
    return user;
}

NotificationsService::NotificationsService() {
    // The access token runs until an hour after kNow, and the store's clock stands still at kNow,
    // so it doesn't expire during a test.
    corvane::test::await(
        session->store({QStringLiteral("access-1"), kNow.addSecs(3600)}, QStringLiteral("refresh-1")));
    model.setNotificationCenter(&center);
    model.setRegisterForRemoteNotifications([this] { ++tokenRequests; });
    service.watchBadges(QDBusConnection::sessionBus().baseService());
}

void NotificationsService::startWith(const QJsonArray& items, int unread, std::optional<QString> deviceID) {
    // Both answers must be in place before start(), which loads the inbox at once.
    server.on("GET", kNotifications, pageResponse(items));
    server.on("GET", kUnreadCount, unreadResponse(unread));
    test::await(model.start(std::move(deviceID)));
}

// The count covers all such requests since the server began, so a test has to include the one that
// the start made.
void NotificationsService::awaitRequests(const QByteArray& method, const QString& path, qsizetype count) {
    waitUntil([&] { return server.requests(method, path).size() >= count; }, &server,
              &LocalHTTPServer::requestReceived, "a request");
}

void NotificationsService::awaitLoaded() {
    // Returns at once when no load has begun, so after a call that isn't awaited, wait for its
    // request first.
    waitUntil([this] { return !model.loading(); }, &model, &NotificationsModel::loadingChanged, "the load");
}

QStringList NotificationsService::itemIDs() const {
    QStringList ids;
    for (const InboxNotification& item : model.items())
        ids.append(item.id);
    return ids;
}

} // namespace corvane::notificationstest
