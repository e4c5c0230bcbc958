/*
 * Sorts an address in order: without the literal `corvanevpn:` prefix it is ignored, then it is
 * tried as a protection link, then as a notification destination, of which just a screen page is
 * passed on.
 */
#include "Views/Shell/DeepLink.h"

#include "Notifications/NotificationDestination.h"

namespace corvane {

DeepLink::Action DeepLink::action(const QString& link, const QUrl& dashboard) {
    if (!link.startsWith(QLatin1String("corvanevpn:")))
        return Ignored{};
    if (auto protection = ProtectionLink::parse(link))
        return Protection{std::move(*protection)};
    const auto destination = NotificationDestination::fromLink(link, dashboard);
    if (!destination)
        return Ignored{};
    if (const auto* page = destination->as<NotificationDestination::ScreenPage>())
        return Page{page->screen};
    return Ignored{};
}

} // namespace corvane
