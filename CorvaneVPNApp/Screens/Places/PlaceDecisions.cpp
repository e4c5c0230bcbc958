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

} // namespace corvane
