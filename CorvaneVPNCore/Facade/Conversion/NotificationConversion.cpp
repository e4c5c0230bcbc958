/*
 * Converts inbox notifications, push installations and push settings from the service's records
 * into the app's models. The conversions share no state and don't depend on each other.
 */
#include "Facade/Conversion/NotificationConversion.h"

#include "Facade/Conversion/ConversionRules.h"

namespace corvane::convert {

namespace Schemas = Components::Schemas;

InboxNotification toDomain(const Schemas::InboxNotification& notification) {
    InboxNotification out;
    out.id = notification.id;
    out.category = enumFromSchema(notification.category, NotificationCategory::service);
    out.title = notification.title;
    out.body = notification.body;
    out.link = openableLink(notification.link);
    out.messageID = notification.messageId;
    out.readAt = notification.readAt;
    out.createdAt = notification.createdAt;
    return out;
}

PushInstallation toDomain(const Schemas::PushInstallation& installation) {
    // Filled by position, so this order must match the members of PushInstallation. Two swapped
    // values of the same type would still compile.
    return {installation.id,      enumFromSchema(installation.platform, PushPlatform::ios),
            installation.label,   installation.appVersion,
            installation.enabled, installation.osPermission,
            installation.current, installation.lastSeenAt};
}

PushPreferences pushPreferences(const Schemas::NotificationPreferences& notifications) {
    // Also by position: security, account, renewal, announcements.
    return {notifications.securityPush, notifications.accountPush, notifications.renewalPush,
            notifications.announcementsPush};
}

} // namespace corvane::convert
