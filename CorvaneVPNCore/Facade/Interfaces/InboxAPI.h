#pragma once

#include "Models/Notifications/InboxNotification.h"
#include "Models/Notifications/Push.h"

#include <qcorotask.h>

#include <QString>

namespace corvane {

// The notification inbox, push installations and push preferences.
//
// Application models take this narrow part of the service API; CorvaneVPNAPI implements it, tests
// fake it. Calls are made on the main thread; see CorvaneVPNAPI for how failures arrive.
class InboxAPI {
public:
    virtual ~InboxAPI() = default;

    // Notification inbox and push installations.
    virtual QCoro::Task<InboxPage> listNotifications(qint64 page, qint64 perPage, bool unreadOnly) const = 0;
    virtual QCoro::Task<qint64> getUnreadNotificationCount() const = 0;
    virtual QCoro::Task<InboxNotification> markNotificationRead(QString notificationId) const = 0;
    // Both answer with the unread count after the change.
    virtual QCoro::Task<qint64> markNotificationsRead(QString messageId) const = 0;
    virtual QCoro::Task<qint64> markAllNotificationsRead() const = 0;
    virtual QCoro::Task<> dismissNotification(QString notificationId) const = 0;
    virtual QCoro::Task<PushInstallation> registerPushInstallation(PushRegistration registration) const = 0;
    virtual QCoro::Task<QList<PushInstallation>> listPushInstallations() const = 0;
    virtual QCoro::Task<PushInstallation> updatePushInstallation(QString installationId,
                                                                 bool enabled) const = 0;
    virtual QCoro::Task<> removePushInstallation(QString installationId) const = 0;
    virtual QCoro::Task<PushPreferences> pushPreferences() const = 0;
    // Sends only the switches given, so that a switch changed elsewhere keeps its value; answers
    // all four as the service holds them after the change.
    virtual QCoro::Task<PushPreferences> updatePushPreferences(std::optional<bool> security,
                                                               std::optional<bool> account,
                                                               std::optional<bool> renewal,
                                                               std::optional<bool> announcements) const = 0;
};

} // namespace corvane
