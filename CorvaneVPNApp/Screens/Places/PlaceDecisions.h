#pragma once

// What the place lists (the locations page, the location picker) decide alike, from the model.

#include "Models/LocationListPresentation.h"

#include <QString>

#include <optional>

namespace corvane {

class AppModel;

// Which city of a country is the chosen place, prefixed by how the connection stands; none for
// no target, a dedicated IP, the smart choice or a target outside the group.
std::optional<QString> countryBadgeText(const LocationGroup& group, const AppModel& model);
// Localised case-insensitive containment; an empty search matches everything.
bool searchMatches(const QString& text, const QString& search);
// The second line of a shared location on the locations page: "Shared IPs · on request".
QString capacityLine(const Location& location);

} // namespace corvane
