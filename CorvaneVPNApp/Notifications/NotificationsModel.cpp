#include "NotificationsModel.h"

#include "NotificationCenter.h"
#include "Settled.h"

#include "Bundle/Bundle.h"
#include "Facade/CorvaneVPNAPI.h"

namespace corvane {

NotificationsModel::NotificationsModel(CorvaneVPNAPI* api, const QString& logSubsystem,
                                       platform::Defaults* defaults, QObject* parent)
    : QObject(parent), m_api(api), m_log(logSubsystem, QStringLiteral("notifications")), m_defaults(defaults),
      m_topic(platform::Bundle::main().bundleIdentifier().value_or(QString())),
      m_center(userNotificationCenter()) {}

void NotificationsModel::setOnCheckPlacement(std::function<QCoro::Task<void>()> hook) {
    m_onCheckPlacement = std::move(hook);
}

void NotificationsModel::setRegisterForRemoteNotifications(std::function<void()> hook) {
    m_registerForRemoteNotifications = std::move(hook);
}

// --- session

QCoro::Task<void> NotificationsModel::start(std::optional<QString> deviceID) {
    m_signedIn = true;
    m_deviceID = std::move(deviceID);
    QCoro::Task<> reading = refreshPermission();
    co_await guarded(this, std::move(reading));
    if (m_registerForRemoteNotifications)
        m_registerForRemoteNotifications();
    QCoro::Task<> loading = reload();
    co_await guarded(this, std::move(loading));
}

void NotificationsModel::signOut() {
    ++m_generation;
    m_signedIn = false;
    setItems({});
    setUnreadValue(0);
    setHasMore(false);
    m_page = 1;
    setInstallations({});
    setPreferencesValue(std::nullopt);
    m_preferenceSaves.forget();
    m_installationSaves.forget();
    setSaveFailure(std::nullopt);
    setError(std::nullopt);
    setPendingDestination(std::nullopt);
    showBadge(0);
}

// --- unread count and badge

void NotificationsModel::setUnread(qint64 count) {
    setUnreadValue(count);
    showBadge(count);
}

void NotificationsModel::setUnreadValue(qint64 count) {
    if (m_unread == count)
        return;
    m_unread = count;
    Q_EMIT unreadChanged();
}

void NotificationsModel::showBadge(qint64 count) {
    if (m_center)
        m_center->setBadgeCount(count);
}

// --- permission

QCoro::Task<void> NotificationsModel::refreshPermission() {
    if (!m_center)
        co_return;
    QCoro::Task<platform::AuthorizationStatus> reading = m_center->authorizationStatus();
    const platform::AuthorizationStatus status = co_await guarded(this, std::move(reading));
    const bool changed = m_permission && *m_permission != status;
    setPermission(status);
    // The service learns a changed permission; the first reading is no change.
    if (changed) {
        QCoro::Task<> registering = registerInstallation();
        co_await guarded(this, std::move(registering));
    }
}

QCoro::Task<void> NotificationsModel::requestPermission() {
    if (!m_center)
        co_return;
    const QPointer<platform::UserNotificationCenter> center = m_center;
    QCoro::Task<platform::AuthorizationStatus> reading = center->authorizationStatus();
    const platform::AuthorizationStatus status = co_await guarded(this, std::move(reading));
    if (status == platform::AuthorizationStatus::notDetermined && center) {
        // The answer shows in the permission read below; a failed question changes nothing.
        QCoro::Task<bool> asking = center->requestAuthorization();
        co_await settled(this, std::move(asking));
    }
    QCoro::Task<> refreshing = refreshPermission();
    co_await guarded(this, std::move(refreshing));
    QCoro::Task<> registering = registerInstallation();
    co_await guarded(this, std::move(registering));
}

// --- observed fields

void NotificationsModel::setItems(QList<InboxNotification> items) {
    if (m_items == items)
        return;
    m_items = std::move(items);
    Q_EMIT itemsChanged();
}

void NotificationsModel::setHasMore(bool hasMore) {
    if (m_hasMore == hasMore)
        return;
    m_hasMore = hasMore;
    Q_EMIT hasMoreChanged();
}

void NotificationsModel::setLoading(bool loading) {
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void NotificationsModel::setError(std::optional<QString> error) {
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

void NotificationsModel::setInstallations(QList<PushInstallation> installations) {
    if (m_installations == installations)
        return;
    m_installations = std::move(installations);
    Q_EMIT installationsChanged();
}

void NotificationsModel::setPreferencesValue(std::optional<PushPreferences> preferences) {
    if (m_preferences == preferences)
        return;
    m_preferences = preferences;
    Q_EMIT preferencesChanged();
}

void NotificationsModel::setSaveFailure(std::optional<QString> failure) {
    if (m_saveFailure == failure)
        return;
    m_saveFailure = std::move(failure);
    Q_EMIT saveFailureChanged();
}

void NotificationsModel::setPermission(std::optional<platform::AuthorizationStatus> permission) {
    if (m_permission == permission)
        return;
    m_permission = permission;
    Q_EMIT permissionChanged();
}

void NotificationsModel::setPendingDestination(std::optional<NotificationDestination> destination) {
    if (m_pendingDestination == destination)
        return;
    m_pendingDestination = std::move(destination);
    Q_EMIT pendingDestinationChanged();
}

} // namespace corvane
