/*
 * Turns inbox state into what the page shows: its cards, dividers, button states and the label and
 * target of an item's link. The functions keep no state and work from their arguments alone. A
 * target from destination() can go on to destinationLabel() for the button's words.
 */
#include "Screens/Inbox/InboxDecisions.h"

namespace corvane::InboxDecisions {

std::optional<PermissionCard> permissionCard(const std::optional<platform::AuthorizationStatus>& permission) {
    using S = platform::AuthorizationStatus;
    if (permission == S::denied)
        return PermissionCard{QStringLiteral("Notifications are off"), QStringLiteral("Open Settings"), true};
    if (permission == S::notDetermined)
        return PermissionCard{QStringLiteral("Get notified on this computer"), QStringLiteral("Turn On"),
                              false};
    // Reached for an empty status too, since an empty optional equals neither value: no card shows
    // before the permission is known.
    return std::nullopt;
}

bool showsEmptyCard(qsizetype items, bool loading) {
    return items == 0 && !loading;
}

bool markAllReadEnabled(qint64 unread) {
    return unread != 0;
}

// With three rows, index 1 gives 2 < 3 and a divider, index 2 gives 3 < 3 and none.
bool dividerAfter(qsizetype index, qsizetype count) {
    return index + 1 < count;
}

std::optional<NotificationDestination> destination(const InboxNotification& item, const QUrl& dashboard) {
    auto found = NotificationDestination::fromURL(item.link, dashboard);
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
    // Left for destinations that are neither a screen page nor a web page.
    return QStringLiteral("Open Profile");
}

} // namespace corvane::InboxDecisions
