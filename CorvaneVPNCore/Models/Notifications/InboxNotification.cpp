/*
 * Maps each inbox notification category to a fixed system symbol name.
 */
#include "Models/Notifications/InboxNotification.h"

namespace corvane {

QString symbolName(NotificationCategory category) {
    switch (category) {
    case NotificationCategory::security:
        return QStringLiteral("lock.shield.fill");
    case NotificationCategory::account:
        return QStringLiteral("creditcard.fill");
    case NotificationCategory::renewal:
        return QStringLiteral("arrow.clockwise");
    case NotificationCategory::announcement:
        return QStringLiteral("megaphone.fill");
    case NotificationCategory::service:
        return QStringLiteral("bell.fill");
    }
    // Reached only by a value outside the enumerators, such as one cast from an unlisted integer;
    // the result is then a null string.
    return {};
}

} // namespace corvane
