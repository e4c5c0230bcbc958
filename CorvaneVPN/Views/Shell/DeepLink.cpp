#include "Views/Shell/DeepLink.h"

#include "Notifications/NotificationDestination.h"

namespace corvane {

DeepLink::Action DeepLink::action(const QUrl& url, const QUrl& dashboard) {
    if (url.scheme() != QLatin1String("corvanevpn"))
        return Ignored{};
    if (auto link = ProtectionLink::parse(url))
        return Protection{std::move(*link)};
    const auto destination = NotificationDestination::fromURL(url, dashboard);
    if (!destination)
        return Ignored{};
    if (const auto* page = destination->as<NotificationDestination::ScreenPage>())
        return Page{page->screen};
    return Ignored{};
}

} // namespace corvane
