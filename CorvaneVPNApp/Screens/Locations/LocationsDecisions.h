#pragma once

// What the locations page and its rows show, decided from the model without widgets.

#include "Model/AppModel.h"
#include "Models/LocationListPresentation.h"

#include "Screens/Places/DedicatedIPListDecisions.h"

#include <QString>

#include <optional>
#include <variant>

namespace corvane {

QString locationsHeaderSubtitle(const AppModel& model);
// The model's dedicated IPs passing the filter and the search; in use first, then needing attention.
QList<DedicatedIP> visibleDedicatedIPs(const AppModel& model, const OwnerFilter& filter,
                                       const QString& search);
// Connectable locations matching the search: unlocked, favourites, then by name.
QList<Location> matchingLocations(const AppModel& model, const QString& search);
// "12 locations · 2 favourites"; one location reads "1 location".
std::optional<QString> sharedSummary(const AppModel& model);
std::optional<QString> sharedEmptyText(const AppModel& model, const QString& search, bool dedicatedVisible);
std::optional<QString> dedicatedEmptyText(bool placesMatch, const QString& search);

// ---- rows ---------------------------------------------------------------------------------------
// " · Holt Studio · 2 members" or " · You · Only you".
QString dedicatedOwnerLine(const DedicatedIP& ip);
QString dedicatedRowTitle(const AppModel& model, const DedicatedIP& ip);
QString favouriteLabel(const Location& location, bool favourite);
QString sharedRowActionTitle(const AppModel& model, const Location& location);

} // namespace corvane
