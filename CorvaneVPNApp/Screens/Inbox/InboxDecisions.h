#pragma once

#include "Notifications/NotificationDestination.h"

#include "Models/Notifications/InboxNotification.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QString>

#include <optional>

namespace corvane::InboxDecisions {

// The card asking for notifications on the desktop: only while the answer is not given or refused.
struct PermissionCard {
    QString title;
    QString button;
    bool denied = false;
    bool operator==(const PermissionCard&) const = default;
};
std::optional<PermissionCard> permissionCard(const std::optional<platform::AuthorizationStatus>& permission);

bool showsEmptyCard(qsizetype items, bool loading);
bool markAllReadEnabled(qint64 unread);
// A divider under every row but the last.
bool dividerAfter(qsizetype index, qsizetype count);

// Where the sheet's button leads: none without a link, for an unknown one, or for this page itself.
std::optional<NotificationDestination> destination(const InboxNotification& item, const QUrl& dashboard);
QString destinationLabel(const NotificationDestination& destination);

} // namespace corvane::InboxDecisions
