#pragma once

// A notification model of a signed-in account on the real facade against a local service, with
// its permission and badge going to a fake desktop notification service.

#include "NotificationCenterFixture.h"

#include "Notifications/NotificationsModel.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"

#include "AwaitTask.h"
#include "LocalHTTPServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace corvane::notificationstest {

using test::LocalHTTPServer;
using test::ScriptedResponse;

inline const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

inline const QString kNotifications = QStringLiteral("/v1/notifications");
inline const QString kUnreadCount = QStringLiteral("/v1/notifications/unread-count");
inline const QString kReadMessages = QStringLiteral("/v1/notifications/read");
inline const QString kInstallations = QStringLiteral("/v1/push-installations");
inline const QString kMe = QStringLiteral("/v1/me");

// An inbox item; read items carry a read date.
QJsonObject itemJson(const QString& id, bool read = false, const QString& link = {});
// One inbox page of those items.
ScriptedResponse pageResponse(const QJsonArray& items, int page = 1, int lastPage = 1);
ScriptedResponse unreadResponse(int unread);
ScriptedResponse dataResponse(const QJsonValue& data);
ScriptedResponse noContent();
ScriptedResponse failure(int status = 500);
QJsonObject installationJson(const QString& id, bool enabled);
// The account, with its four push switches.
QJsonObject userJson(bool security, bool account, bool renewal, bool announcements);

class NotificationsService : public NotificationCenterFixture {
protected:
    LocalHTTPServer server;
    std::shared_ptr<SessionStore> session{
        std::make_shared<SessionStore>(std::make_shared<InMemorySecretStore>(), [] { return kNow; })};
    CorvaneVPNAPI api{QUrl(server.baseUrl().toString() + QStringLiteral("/v1")), session,
                      QStringLiteral("Test computer")};
    QTemporaryDir folder;
    platform::Defaults defaults{QStringLiteral("notifications-test"),
                                folder.filePath(QStringLiteral("defaults.plist"))};
    NotificationsModel model{&api, QStringLiteral("com.hollin.corvanevpn"), &defaults};
    int tokenRequests = 0;

    NotificationsService();

    // Starts the session with the inbox answering one page of these items and that unread count.
    void startWith(const QJsonArray& items, int unread,
                   std::optional<QString> deviceID = QStringLiteral("d-1"));
    // Waits until the service has received `count` requests of that method and path.
    void awaitRequests(const QByteArray& method, const QString& path, qsizetype count = 1);
    // Waits until the model is no longer loading.
    void awaitLoaded();
    QStringList itemIDs() const;
};

} // namespace corvane::notificationstest
