// The push half of the notification model: this installation's registration at the service and
// what arrives as a notification.

#include "NotificationsModel.h"
#include "Settled.h"

#include "Links/Links.h"

#include "Bundle/Bundle.h"
#include "Defaults/Defaults.h"
#include "Facade/Interfaces/InboxAPI.h"

#include <QUuid>

namespace corvane {

namespace {

// An empty optional equals none of these values, so a permission that is not known yet counts as
// not allowed.
bool allowsNotifications(const std::optional<platform::AuthorizationStatus>& permission) {
    using S = platform::AuthorizationStatus;
    return permission == S::authorized || permission == S::provisional || permission == S::ephemeral;
}

} // namespace

QCoro::Task<void> NotificationsModel::registerInstallation() {
    // Registration needs a session, a token and a topic together. A token that comes while signed
    // out stays in m_token for a later call.
    if (!m_signedIn || !m_token || m_topic.isEmpty())
        co_return;
    const platform::Bundle& bundle = platform::Bundle::main();
    PushRegistration registration;
    registration.installationID = installationID();
    registration.token = *m_token;
    registration.topic = m_topic;
    registration.sandbox = push::apnsIsSandbox(bundle);
    // A bundle without a version string is registered as version "0".
    registration.appVersion = bundle.shortVersionString().value_or(QStringLiteral("0"));
    registration.osPermission = allowsNotifications(m_permission);
    registration.deviceID = m_deviceID;
    QCoro::Task<PushInstallation> registering = m_api->registerPushInstallation(std::move(registration));
    const Settled<PushInstallation> answer = co_await settled(this, std::move(registering));
    // Not retried: the next token or permission change registers again.
    if (!answer.succeeded())
        m_log.error("Push registration failed: %1", {platform::publicValue(answer.description())});
}

// The first call makes an id and stores it, and later calls return the stored one, so the service
// sees one installation across launches. With no defaults to keep it in, each call makes a new id.
QString NotificationsModel::installationID() {
    const QString key = QString::fromLatin1(kInstallationIDKey);
    if (m_defaults)
        if (const auto stored = m_defaults->string(key))
            return *stored;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    if (m_defaults)
        m_defaults->set(made, key);
    return made;
}

// The token is stored before the launch because registerInstallation reads it from m_token.
void NotificationsModel::didRegister(QByteArray token) {
    m_token = std::move(token);
    launch(registerInstallation(), this);
}

void NotificationsModel::didFailToRegister(const QString& localizedDescription) {
    m_log.error("APNs registration failed: %1", {platform::publicValue(localizedDescription)});
}

QCoro::Task<void> NotificationsModel::checkPlacement() {
    if (!m_onCheckPlacement)
        co_return;
    QCoro::Task<void> checking = m_onCheckPlacement();
    co_await guarded(this, std::move(checking));
}

// Starts the work and returns without waiting for it; handleRemoteNotification is the variant that
// waits.
void NotificationsModel::notificationArrived(const PushPayload& userInfo) {
    if (push::isCheckPlacement(userInfo))
        launch(checkPlacement(), this);
    else
        launch(reload(), this);
}

// Answers true only after the placement check has been awaited. Any other payload gets false at
// once, and no reload is started for it here.
QCoro::Task<bool> NotificationsModel::handleRemoteNotification(PushPayload userInfo) {
    if (!push::isCheckPlacement(userInfo))
        co_return false;
    QCoro::Task<> checking = checkPlacement();
    co_await guarded(this, std::move(checking));
    co_return true;
}

void NotificationsModel::handleTap(const PushPayload& userInfo) {
    // A link that leads nowhere clears what was pending; no link leaves it.
    if (const auto destination = push::linkDestination(userInfo, Links::dashboard()))
        setPendingDestination(*destination);
    // The destination is already set by now, so going to the page does not wait for the service to
    // mark the message.
    if (const auto messageID = userInfo.constFind(QLatin1String(push::kMessageID));
        messageID != userInfo.constEnd())
        launch(markMessageRead(*messageID), this);
}

QCoro::Task<void> NotificationsModel::markMessageRead(QString messageID) {
    QCoro::Task<qint64> marking = m_api->markNotificationsRead(std::move(messageID));
    const Settled<qint64> answer = co_await settled(this, std::move(marking));
    // The service answers with the unread count, which is shown without waiting for the list. The
    // reload below runs after a failure too, so the list and count are fetched again either way.
    if (answer.succeeded())
        setUnread(*answer.value);
    QCoro::Task<> reloading = reload();
    co_await guarded(this, std::move(reloading));
}

} // namespace corvane
