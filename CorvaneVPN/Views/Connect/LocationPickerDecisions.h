#pragma once

// What the location picker lists for a search, decided from the model without widgets.

#include "Model/AppModel.h"
#include "Models/LocationListPresentation.h"

#include <QString>

#include <optional>

namespace corvane {

// Connectable dedicated IPs whose address, place or owner match, pinned ones first.
QList<DedicatedIP> pickerDedicatedIPs(const AppModel& model, const QString& search);
// Connectable locations whose display name matches: unlocked first, then favourites, then by name.
QList<Location> pickerSharedLocations(const AppModel& model, const QString& search);
// The empty card's sentence when neither list has anything.
QString pickerEmptyText(const AppModel& model, const QString& search);

// One selectable row of the picker.
struct PickRowContent {
    std::optional<QString> countryCode;
    QString title;
    QString detail;
    std::optional<QString> trailing;
    std::optional<QString> latencyCode;
    std::optional<Location::Load> load;
    bool selected = false;
    ConnectTarget target = ConnectTarget::smart();
    bool operator==(const PickRowContent&) const = default;
};
PickRowContent pickRow(const AppModel& model, const DedicatedIP& ip);
PickRowContent smartPickRow(const AppModel& model);
PickRowContent pickRow(const AppModel& model, const Location& location, const QString& title);
// "Limited capacity", "Starting…", "On request" or "Shared IPs".
QString pickerCapacityText(const Location& location);

// What picking a target does: open the plans for a locked one, else select it.
enum class PickOutcome { showPlans, select };
PickOutcome pickOutcome(const AppModel& model, const ConnectTarget& target);

} // namespace corvane
