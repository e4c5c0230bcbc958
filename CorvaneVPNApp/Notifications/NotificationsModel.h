#pragma once

#include "NotificationDestination.h"
#include "OptimisticSaves.h"
#include "PushPayload.h"

#include "Log/Logger.h"
#include "Models/Notifications/InboxNotification.h"
#include "Models/Notifications/Push.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace corvane::platform {
class Defaults;
}

namespace corvane {

class CorvaneVPNAPI;
class InboxAPI;

// One of the four kinds of push notification the account can switch on or off.
enum class PushTopic { security, account, renewal, announcements };

// The notification inbox and everything push-related on the main thread: the paged inbox with its
// unread count (mirrored on the application badge), the notification permission, where a tapped
// notification asks the window to go, this computer's push registration, and the push settings.
// Nothing here throws to a view: a failure becomes a sentence in error() or saveFailure().
class NotificationsModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPerPage = 20;
    static constexpr const char* kInstallationIDKey = "corvanevpn.push.installationID";

    // `defaults` keeps this installation's push identifier (the application passes its standard suite).
    NotificationsModel(CorvaneVPNAPI* api, const QString& logSubsystem, platform::Defaults* defaults,
                       QObject* parent = nullptr);

    // Observed state.
    const QList<InboxNotification>& items() const { return m_items; }
    qint64 unread() const { return m_unread; }
    bool hasMore() const { return m_hasMore; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const QList<PushInstallation>& installations() const { return m_installations; }
    const std::optional<PushPreferences>& preferences() const { return m_preferences; }
    const std::optional<QString>& saveFailure() const { return m_saveFailure; }
    const std::optional<platform::AuthorizationStatus>& permission() const { return m_permission; }
    const std::optional<NotificationDestination>& pendingDestination() const { return m_pendingDestination; }
    // The main window clears it once it has gone there; other pages set it to send the window.
    void setPendingDestination(std::optional<NotificationDestination> destination);

    // Set-up by the application: the placement check of a "check_placement" push, and the request
    // for a device token made at each session start.
    void setOnCheckPlacement(std::function<QCoro::Task<void>()> hook);
    void setRegisterForRemoteNotifications(std::function<void()> hook);
    // The centre for permission, badge and nothing else (default: userNotificationCenter()).
    void setNotificationCenter(platform::UserNotificationCenter* center) { m_center = center; }

    // Session.
    QCoro::Task<void> start(std::optional<QString> deviceID);
    // Forgets the signed-out account's inbox and push settings; answers still on their way are
    // dropped.
    void signOut();

    // Inbox.
    QCoro::Task<void> reload();
    QCoro::Task<void> loadMore();
    // Goes where the item's link leads and marks it read (here at once, at the service later).
    void open(const InboxNotification& item);
    QCoro::Task<void> markRead(InboxNotification item);
    QCoro::Task<void> markAllRead();
    QCoro::Task<void> dismiss(InboxNotification item);
    void setUnread(qint64 count);

    // Permission.
    QCoro::Task<void> refreshPermission();
    QCoro::Task<void> requestPermission();

    // Push registration and remote notifications.
    QCoro::Task<void> registerInstallation();
    // The identifier of this installation, made and stored on first use.
    QString installationID();
    void didRegister(QByteArray token);
    void didFailToRegister(const QString& localizedDescription);
    // A notification shown while the application is in front.
    void notificationArrived(const PushPayload& userInfo);
    // A delivered remote notification; true when it asked for a placement check.
    QCoro::Task<bool> handleRemoteNotification(PushPayload userInfo);
    // The person clicked a notification.
    void handleTap(const PushPayload& userInfo);

    // Push settings.
    QCoro::Task<void> loadSettings();
    // One optional value per topic, in the order security, account, renewal, announcements.
    QCoro::Task<void> setPreferences(std::optional<bool> security, std::optional<bool> account,
                                     std::optional<bool> renewal, std::optional<bool> announcements);
    QCoro::Task<void> setInstallation(PushInstallation installation, bool enabled);
    QCoro::Task<void> remove(PushInstallation installation);

Q_SIGNALS:
    void itemsChanged();
    void unreadChanged();
    void hasMoreChanged();
    void loadingChanged();
    void errorChanged();
    void installationsChanged();
    void preferencesChanged();
    void saveFailureChanged();
    void permissionChanged();
    void pendingDestinationChanged();

private:
    void setItems(QList<InboxNotification> items);
    void setUnreadValue(qint64 count);
    void setHasMore(bool hasMore);
    void setLoading(bool loading);
    void setError(std::optional<QString> error);
    void setInstallations(QList<PushInstallation> installations);
    void setPreferencesValue(std::optional<PushPreferences> preferences);
    void setSaveFailure(std::optional<QString> failure);
    void setPermission(std::optional<platform::AuthorizationStatus> permission);

    void markReadLocally(const QString& id, const QDateTime& at);
    void applyEnabled(bool enabled, const QString& id);
    void showBadge(qint64 count);
    void reloadLater();
    QCoro::Task<void> markMessageRead(QString messageID);
    QCoro::Task<void> checkPlacement();

    static bool& field(PushPreferences& preferences, PushTopic topic);

    QList<InboxNotification> m_items;
    qint64 m_unread = 0;
    bool m_hasMore = false;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<PushInstallation> m_installations;
    std::optional<PushPreferences> m_preferences;
    std::optional<QString> m_saveFailure;
    OptimisticSaves<PushTopic> m_preferenceSaves;
    OptimisticSaves<QString> m_installationSaves;
    std::optional<platform::AuthorizationStatus> m_permission;
    std::optional<NotificationDestination> m_pendingDestination;
    InboxAPI* m_api;
    platform::Logger m_log;
    platform::Defaults* m_defaults;
    qint64 m_page = 1;
    std::optional<QByteArray> m_token;
    std::optional<QString> m_deviceID;
    bool m_signedIn = false;
    qint64 m_generation = 0;
    std::function<QCoro::Task<void>()> m_onCheckPlacement;
    std::function<void()> m_registerForRemoteNotifications;
    QString m_topic;
    QPointer<platform::UserNotificationCenter> m_center;
};

} // namespace corvane
