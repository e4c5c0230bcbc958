/*
 * Words the chosen city's badge for a country and the capacity line of a shared location, and
 * matches texts for search. The functions hold no state; the badge reads the target and the
 * connection state from the model at each call.
 */
#include "Screens/Places/PlaceDecisions.h"

#include "Model/AppModel.h"

#include "Locale/TextComparison.h"

namespace corvane {

std::optional<QString> countryBadgeText(const LocationGroup& group, const AppModel& model) {
    const auto& target = model.target();
    if (!target || target->kind() != ConnectTarget::Kind::location)
        return std::nullopt;
    const QString code = target->locationCode();
    for (const Location& location : group.locations) {
        if (location.code != code)
            continue;
        const ConnectionState& state = model.connectionState();
        QString prefix = QStringLiteral("Selected ");
        // Connected is tested before isActive(), which covers a connected tunnel as well; the
        // other way round a connected city would read "Connecting to".
        if (state.is<ConnectionState::Connected>())
            prefix = QStringLiteral("Currently using ");
        else if (state.isActive())
            prefix = QStringLiteral("Connecting to ");
        return prefix + location.city;
    }
    return std::nullopt;
}

bool searchMatches(const QString& text, const QString& search) {
    return locale::localizedContains(text, search);
}

QString capacityLine(const Location& location) {
    const QString shared = QStringLiteral("Shared IPs");
    // Limited capacity goes before the capacity state, so a limited location that is still
    // starting reads as limited.
    if (location.limitedCapacity)
        return shared + QStringLiteral(" · ") + QStringLiteral("Limited capacity").toLower();
    switch (location.capacity) {
    case Location::Capacity::ready:
        return shared;
    case Location::Capacity::starting:
        return shared + QStringLiteral(" · ") + QStringLiteral("Starting…").toLower();
    case Location::Capacity::onDemand:
        return shared + QStringLiteral(" · ") + QStringLiteral("On request").toLower();
    case Location::Capacity::unavailable:
        break;
    }
    return shared + QStringLiteral(" · no server running");
}

} // namespace corvane
