/*
 * Serves the notification inbox, the push installations and the push preferences of the user.
 * Simple requests go through call with a converting lambda, and those without an answer body
 * through sendForNoContent. Three updates instead start perform and give its task to a small
 * coroutine that awaits the answer and extracts one value. Preferences have no endpoint of their
 * own here: they are read from and written to the user's profile, and both directions end in the
 * same conversion.
 */
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"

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
    // The C locale stands for no real language and territory, so it skips the assembly below and
    // goes out under the name Qt gives it.
    if (locale.language() == QLocale::C)
        return locale.bcp47Name();
    QStringList parts{QLocale::languageToCode(locale.language())};
    // Qt's short name is used just to learn whether the script matters. A four-letter second part
    // is a script: "sr-Latn" adds Latn, while "en-GB" has a two-letter part and adds none, its
    // region being appended once below.
    const QStringList named = locale.bcp47Name().split(QLatin1Char('-'));
    if (named.size() > 1 && named[1].size() == 4)
        parts.append(QLocale::scriptToCode(locale.script()));
    // A locale without a territory gives a tag without a region. For US English Qt's name is "en",
    // and this step makes it "en-US".
    if (locale.territory() != QLocale::AnyTerritory)
        parts.append(QLocale::territoryToCode(locale.territory()));
    return parts.join(QLatin1Char('-'));
}

// Shared by both bulk marking methods. It takes the task by value, so the running request belongs
// to this coroutine until the answer arrives, and the count is copied out before the answer is
// destroyed.
QCoro::Task<qint64> unreadAfterMarking(QCoro::Task<MarkNotificationsRead::Output> sending) {
    const MarkNotificationsRead::Output output = co_await std::move(sending);
    co_return output.ok().body.json.data.unread;
}

// Takes over the update request in the same way and returns the installation as the service
// reports it after the change, not as the caller asked for it.
QCoro::Task<PushInstallation> installationOf(QCoro::Task<UpdatePushInstallation::Output> sending) {
    const UpdatePushInstallation::Output output = co_await std::move(sending);
    co_return convert::toDomain(output.ok().body.json.data);
}

// Reduces the whole profile answer to its notification settings, so callers never see the other
// profile data that came with it.
QCoro::Task<PushPreferences> preferencesOf(QCoro::Task<UpdateMe::Output> sending) {
    const UpdateMe::Output output = co_await std::move(sending);
    co_return convert::pushPreferences(output.ok().body.json.data.notifications);
}

} // namespace

QCoro::Task<InboxPage> CorvaneVPNAPI::listNotifications(qint64 page, qint64 perPage, bool unreadOnly) const {
    ListNotifications::Input input;
    input.query.page = page;
    input.query.perPage = perPage;
    // The filter is set only when wanted. False leaves it out of the query, so read and unread
    // entries are both asked for, which a query of unread=false would not clearly say.
    if (unreadOnly)
        input.query.unread = true;
    return call<ListNotifications>(m_client, std::move(input),
                                   [](const ListNotifications::Output& output) -> InboxPage {
                                       const Schemas::PageInboxNotification& body = output.ok().body.json;
                                       InboxPage result;
                                       for (const Schemas::InboxNotification& notification : body.data)
                                           result.items.append(convert::toDomain(notification));
                                       // The paging numbers are taken from the answer, not from
                                       // the request or the item count. With 45 notifications and
                                       // 20 on the page, items holds 20 while total stays 45.
                                       result.page = body.meta.page;
                                       result.lastPage = body.meta.lastPage;
                                       result.total = body.meta.total;
                                       return result;
                                   });
}

QCoro::Task<qint64> CorvaneVPNAPI::getUnreadNotificationCount() const {
    return call<GetUnreadNotificationCount>(m_client, {},
                                            [](const GetUnreadNotificationCount::Output& output) -> qint64 {
                                                return output.ok().body.json.data.unread;
                                            });
}

// Addresses one inbox entry by its notification id and returns that entry as updated. The bulk
// methods below return the remaining unread count instead.
QCoro::Task<InboxNotification> CorvaneVPNAPI::markNotificationRead(QString notificationId) const {
    MarkNotificationRead::Input input;
    input.path.notificationId = std::move(notificationId);
    return call<MarkNotificationRead>(m_client, std::move(input),
                                      [](const MarkNotificationRead::Output& output) -> InboxNotification {
                                          return convert::toDomain(output.ok().body.json.data);
                                      });
}

QCoro::Task<qint64> CorvaneVPNAPI::markNotificationsRead(QString messageId) const {
    MarkNotificationsRead::Input input;
    // The bulk operation is steered by its body: this method sets messageId and leaves all alone,
    // while markAllNotificationsRead does the opposite. Keep to one of the two per request.
    input.body.json.messageId = std::move(messageId);
    return unreadAfterMarking(perform<MarkNotificationsRead>(*m_client, std::move(input)));
}

QCoro::Task<qint64> CorvaneVPNAPI::markAllNotificationsRead() const {
    MarkNotificationsRead::Input input;
    input.body.json.all = true;
    return unreadAfterMarking(perform<MarkNotificationsRead>(*m_client, std::move(input)));
}

QCoro::Task<> CorvaneVPNAPI::dismissNotification(QString notificationId) const {
    DismissNotification::Input input;
    input.path.notificationId = std::move(notificationId);
    return sendForNoContent<DismissNotification>(*m_client, std::move(input));
}

QCoro::Task<PushInstallation> CorvaneVPNAPI::registerPushInstallation(PushRegistration registration) const {
    using Payload = Schemas::RegisterPushTokenPayload;
    RegisterPushInstallation::Input input;
    Payload& body = input.body.json;
    body.installationId = registration.installationID;
    // The payload carries the token as the text tokenHex() builds, not as the registration's
    // stored form.
    body.token = registration.tokenHex();
    body.topic = registration.topic;
    body.environment =
        registration.sandbox ? Payload::EnvironmentPayload::sandbox : Payload::EnvironmentPayload::production;
    // Cut to at most 32 characters, so a long version string is shortened here instead of being
    // sent whole.
    body.appVersion = convert::characterPrefix(registration.appVersion, 32);
    body.osPermission = registration.osPermission;
    body.deviceId = registration.deviceID;
    // A default-constructed QLocale is the application's default locale, read anew at each
    // registration, so a later language change needs another registration to reach the service. A
    // tag such as "sr-Latn-RS" has 10 characters and passes the limit of 35 uncut.
    body.locale = convert::characterPrefix(languageTag(QLocale()), 35);
    body.platform = Payload::PlatformPayload::macos;
    return call<RegisterPushInstallation>(
        m_client, std::move(input), [](const RegisterPushInstallation::Output& output) -> PushInstallation {
            return convert::toDomain(output.ok().body.json.data);
        });
}

QCoro::Task<QList<PushInstallation>> CorvaneVPNAPI::listPushInstallations() const {
    return call<ListPushInstallations>(
        m_client, {}, [](const ListPushInstallations::Output& output) -> QList<PushInstallation> {
            // Items keep the order of the answer, and an answer without items gives an empty list.
            QList<PushInstallation> installations;
            for (const Schemas::PushInstallation& installation : output.ok().body.json.data.items)
                installations.append(convert::toDomain(installation));
            return installations;
        });
}

QCoro::Task<PushInstallation> CorvaneVPNAPI::updatePushInstallation(QString installationId,
                                                                    bool enabled) const {
    UpdatePushInstallation::Input input;
    input.path.installationId = std::move(installationId);
    // Both values of the flag are sent explicitly. Disabling keeps the installation registered, in
    // contrast to removePushInstallation.
    input.body.json.enabled = enabled;
    return installationOf(perform<UpdatePushInstallation>(*m_client, std::move(input)));
}

QCoro::Task<> CorvaneVPNAPI::removePushInstallation(QString installationId) const {
    RemovePushInstallation::Input input;
    input.path.installationId = std::move(installationId);
    return sendForNoContent<RemovePushInstallation>(*m_client, std::move(input));
}

QCoro::Task<PushPreferences> CorvaneVPNAPI::pushPreferences() const {
    return call<GetMe>(m_client, {}, [](const GetMe::Output& output) -> PushPreferences {
        return convert::pushPreferences(output.ok().body.json.data.notifications);
    });
}

QCoro::Task<PushPreferences> CorvaneVPNAPI::updatePushPreferences(std::optional<bool> security,
                                                                  std::optional<bool> account,
                                                                  std::optional<bool> renewal,
                                                                  std::optional<bool> announcements) const {
    // Only the push flags given: the service keeps every other setting of the user as it is.
    UpdateMe::Input input;
    // The notifications field is optional, so emplace() first creates an empty patch inside the
    // body and returns a reference to it. Passing false for security and nothing else then yields
    // a patch with securityPush false and the other three flags unset, not false.
    Schemas::NotificationPreferencesPatch& patch = input.body.json.notifications.emplace();
    patch.securityPush = security;
    patch.accountPush = account;
    patch.renewalPush = renewal;
    patch.announcementsPush = announcements;
    // The returned preferences come from the service's answer, so they also cover flags this call
    // did not touch.
    return preferencesOf(perform<UpdateMe>(*m_client, std::move(input)));
}

} // namespace corvane
