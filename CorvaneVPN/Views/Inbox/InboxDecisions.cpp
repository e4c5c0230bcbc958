/*
 * Small rules that turn inbox state into what a view shows or enables, written as free functions
 * that hold no state of their own. destination turns an item's link into a place to go, and its
 * result, when there is one, is what destinationLabel puts into words; the notification sheet
 * calls them in that order.
 */
#include "Views/Inbox/InboxDecisions.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"

namespace corvane::InboxDecisions {

namespace P = Corvane::Palette;

CategoryLook categoryLook(NotificationCategory category) {
    switch (category) {
    case NotificationCategory::security:
        return {QStringLiteral("lock.shield.fill"), P::coral};
    case NotificationCategory::account:
        return {QStringLiteral("creditcard.fill"), P::blue};
    case NotificationCategory::renewal:
        return {QStringLiteral("arrow.clockwise"), Look::amberText};
    case NotificationCategory::announcement:
        return {QStringLiteral("megaphone.fill"), P::violet};
    case NotificationCategory::service:
        // The bell serves this category and a value outside the cases. With no default label, a
        // compiler that checks switches can report a category left out.
        break;
    }
    return {QStringLiteral("bell.fill"), P::green};
}

std::optional<PermissionCard> permissionCard(const std::optional<platform::AuthorizationStatus>& permission) {
    using S = platform::AuthorizationStatus;
    // An empty optional equals neither status, so a permission that is not known gives no card.
    if (permission == S::denied)
        return PermissionCard{QStringLiteral("Notifications are off"), QStringLiteral("Open Settings"), true};
    if (permission == S::notDetermined)
        return PermissionCard{QStringLiteral("Get notified on this computer"), QStringLiteral("Turn On"),
                              false};
    return std::nullopt;
}

bool showsEmptyCard(qsizetype items, bool loading) {
    // No items while loading is still an open question, so the empty card waits until loading
    // ends.
    return items == 0 && !loading;
}

bool markAllReadEnabled(qint64 unread) {
    return unread != 0;
}

bool dividerAfter(qsizetype index, qsizetype count) {
    // With a count of 3, indexes 0 and 1 get a divider and 2, the last, gets none.
    return index + 1 < count;
}

std::optional<NotificationDestination> destination(const InboxNotification& item, const QUrl& dashboard) {
    auto found = NotificationDestination::fromURL(item.link, dashboard);
    // A link to the notifications screen counts as no destination. An empty result differs from
    // that screen and is returned as it is, so callers test for one empty case.
    if (found == NotificationDestination::screen(Screen::notifications))
        return std::nullopt;
    return found;
}

QString destinationLabel(const NotificationDestination& destination) {
    using D = NotificationDestination;
    if (const auto* page = destination.as<D::ScreenPage>()) {
        switch (page->screen) {
        case Screen::locations:
            return QStringLiteral("Open Locations");
        case Screen::dedicatedIPs:
            return QStringLiteral("Open Dedicated IPs");
        case Screen::devices:
            return QStringLiteral("Manage Devices");
        case Screen::user:
            return QStringLiteral("Open Profile");
        case Screen::connect:
        case Screen::notifications:
            return QStringLiteral("Open");
        }
    }
    if (destination.as<D::Web>())
        return QStringLiteral("Open in Browser");
    // Reached by a destination that is neither a screen page with a label above nor a web page.
    return QStringLiteral("Open Profile");
}

} // namespace corvane::InboxDecisions
