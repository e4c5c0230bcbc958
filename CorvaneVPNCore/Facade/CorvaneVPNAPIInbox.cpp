#include "Facade/CorvaneVPNAPI.h"

#include "API/Operations/NotificationOperations.h"
#include "API/Operations/ProfileOperations.h"
#include "API/Operations/PushInstallationAndStatusOperations.h"
#include "Facade/Conversion/NotificationConversion.h"
#include "Facade/Conversion/TextLimits.h"

#include <QLocale>

namespace corvane {

namespace Schemas = Components::Schemas;
using namespace Operations;

namespace {

// The locale as a full BCP 47 tag: language, script where the locale names one, and region
// ("en-US", "sr-Latn-RS"), where Qt's own name drops a region that is the language's default.
QString languageTag(const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return locale.bcp47Name();
    QStringList parts{QLocale::languageToCode(locale.language())};
    const QStringList named = locale.bcp47Name().split(QLatin1Char('-'));
    if (named.size() > 1 && named[1].size() == 4)
        parts.append(QLocale::scriptToCode(locale.script()));
    if (locale.territory() != QLocale::AnyTerritory)
        parts.append(QLocale::territoryToCode(locale.territory()));
    return parts.join(QLatin1Char('-'));
}

QCoro::Task<qint64> unreadAfterMarking(QCoro::Task<MarkNotificationsRead::Output> sending) {
    const MarkNotificationsRead::Output output = co_await std::move(sending);
    co_return output.ok().body.json.data.unread;
}

QCoro::Task<PushInstallation> installationOf(QCoro::Task<UpdatePushInstallation::Output> sending) {
    const UpdatePushInstallation::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

QCoro::Task<PushPreferences> preferencesOf(QCoro::Task<UpdateMe::Output> sending) {
    const UpdateMe::Output output = co_await std::move(sending);
    co_return convert::pushPreferences(output.ok().body.json.data.notifications);
}

} // namespace

QCoro::Task<InboxPage> CorvaneVPNAPI::listNotifications(qint64 page, qint64 perPage, bool unreadOnly) const {
    ListNotifications::Input input;
    input.query.page = page;
    input.query.perPage = perPage;
    if (unreadOnly)
        input.query.unread = true;
    QCoro::Task<ListNotifications::Output> sending = perform<ListNotifications>(std::move(input));
    const ListNotifications::Output output = co_await std::move(sending);
    const Schemas::PageInboxNotification& body = output.ok().body.json;
    InboxPage result;
    for (const Schemas::InboxNotification& notification : body.data)
        result.items.append(convert::toDomain(notification));
    result.page = body.meta.page;
    result.lastPage = body.meta.lastPage;
    result.total = body.meta.total;
    co_return result;
}

QCoro::Task<qint64> CorvaneVPNAPI::getUnreadNotificationCount() const {
    QCoro::Task<GetUnreadNotificationCount::Output> sending = perform<GetUnreadNotificationCount>({});
    const GetUnreadNotificationCount::Output output = co_await std::move(sending);
    co_return output.ok().body.json.data.unread;
}

QCoro::Task<InboxNotification> CorvaneVPNAPI::markNotificationRead(QString notificationId) const {
    MarkNotificationRead::Input input;
    input.path.notificationId = std::move(notificationId);
    QCoro::Task<MarkNotificationRead::Output> sending = perform<MarkNotificationRead>(std::move(input));
    const MarkNotificationRead::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

QCoro::Task<qint64> CorvaneVPNAPI::markNotificationsRead(QString messageId) const {
    MarkNotificationsRead::Input input;
    input.body.json.messageId = std::move(messageId);
    QCoro::Task<qint64> marking = unreadAfterMarking(perform<MarkNotificationsRead>(std::move(input)));
    co_return co_await std::move(marking);
}

QCoro::Task<qint64> CorvaneVPNAPI::markAllNotificationsRead() const {
    MarkNotificationsRead::Input input;
    input.body.json.all = true;
    QCoro::Task<qint64> marking = unreadAfterMarking(perform<MarkNotificationsRead>(std::move(input)));
    co_return co_await std::move(marking);
}

QCoro::Task<> CorvaneVPNAPI::dismissNotification(QString notificationId) const {
    DismissNotification::Input input;
    input.path.notificationId = std::move(notificationId);
    return sendForNoContent<DismissNotification>(m_client, std::move(input));
}

QCoro::Task<PushInstallation> CorvaneVPNAPI::registerPushInstallation(PushRegistration registration) const {
    using Payload = Schemas::RegisterPushTokenPayload;
    RegisterPushInstallation::Input input;
    Payload& body = input.body.json;
    body.installationId = registration.installationID;
    body.token = registration.tokenHex();
    body.topic = registration.topic;
    body.environment =
        registration.sandbox ? Payload::EnvironmentPayload::sandbox : Payload::EnvironmentPayload::production;
    body.appVersion = convert::characterPrefix(registration.appVersion, 32);
    body.osPermission = registration.osPermission;
    body.deviceId = registration.deviceID;
    body.locale = convert::characterPrefix(languageTag(QLocale()), 35);
    body.platform = Payload::PlatformPayload::macos;
    QCoro::Task<RegisterPushInstallation::Output> sending =
        perform<RegisterPushInstallation>(std::move(input));
    const RegisterPushInstallation::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

QCoro::Task<QList<PushInstallation>> CorvaneVPNAPI::listPushInstallations() const {
    QCoro::Task<ListPushInstallations::Output> sending = perform<ListPushInstallations>({});
    const ListPushInstallations::Output output = co_await std::move(sending);
    QList<PushInstallation> installations;
    for (const Schemas::PushInstallation& installation : output.ok().body.json.data.items)
        installations.append(convert::toDomain(installation));
    co_return installations;
}

QCoro::Task<PushInstallation> CorvaneVPNAPI::updatePushInstallation(QString installationId,
                                                                    bool enabled) const {
    UpdatePushInstallation::Input input;
    input.path.installationId = std::move(installationId);
    input.body.json.enabled = enabled;
    QCoro::Task<PushInstallation> updating =
        installationOf(perform<UpdatePushInstallation>(std::move(input)));
    co_return co_await std::move(updating);
}

QCoro::Task<> CorvaneVPNAPI::removePushInstallation(QString installationId) const {
    RemovePushInstallation::Input input;
    input.path.installationId = std::move(installationId);
    return sendForNoContent<RemovePushInstallation>(m_client, std::move(input));
}

QCoro::Task<PushPreferences> CorvaneVPNAPI::pushPreferences() const {
    QCoro::Task<GetMe::Output> sending = perform<GetMe>({});
    const GetMe::Output output = co_await std::move(sending);
    co_return convert::pushPreferences(output.ok().body.json.data.notifications);
}

QCoro::Task<PushPreferences> CorvaneVPNAPI::updatePushPreferences(PushPreferences preferences) const {
    // Only the push flags: the service keeps every other setting of the user as it is.
    UpdateMe::Input input;
    Schemas::NotificationPreferencesPatch& patch = input.body.json.notifications.emplace();
    patch.securityPush = preferences.security;
    patch.accountPush = preferences.account;
    patch.renewalPush = preferences.renewal;
    patch.announcementsPush = preferences.announcements;
    QCoro::Task<PushPreferences> updating = preferencesOf(perform<UpdateMe>(std::move(input)));
    co_return co_await std::move(updating);
}

} // namespace corvane
