#pragma once

// What the location picker lists for a search, decided from the model without widgets.

#include "Model/AppModel.h"
#include "Models/LocationListPresentation.h"
#include "Probing/MeasuredLatency.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace corvane {

class PlaceIndex;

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
    std::optional<MeasuredLatency> latency;
    std::optional<Location::Load> load;
    bool selected = false;
    ConnectTarget target = ConnectTarget::smart();
    bool operator==(const PickRowContent&) const = default;
};
PickRowContent pickRow(const AppModel& model, const DedicatedIP& ip);
PickRowContent smartPickRow(const AppModel& model);
PickRowContent pickRow(const AppModel& model, const Location& location, const QString& title);
// A country of several places: a header row that opens its cities.
struct PickerCountry {
    QString countryCode;
    QString flagCode;
    QString country;
    int places = 0;
    std::optional<QString> badge;
    bool connected = false;
    bool open = false;
    // While searching every country is open and its header does nothing.
    bool togglable = true;
    bool operator==(const PickerCountry&) const = default;
};

// One line of the picker's list: a section caption, a place to pick or a country header. Its key
// is the row's name ("pickerLocation-de-fsn", "pickerCountry-US", "pickerSmart").
struct PickerItem {
    enum class Kind { section, place, country };
    Kind kind = Kind::section;
    QString key;
    QString caption;
    PickRowContent place;
    // The place's reading is ten minutes old or more.
    bool latencyStale = false;
    PickerCountry country;
    bool operator==(const PickerItem&) const = default;
};
// What assistive technology reads for a line.
QString pickerItemText(const PickerItem& item);

// Every line of the picker for a search, with the countries in `open` opened; the latencies' age
// is told against `now`.
QList<PickerItem> pickerItems(const AppModel& model, const QString& search, const QSet<QString>& open,
                              const QDateTime& now);
// The same over the model's places as `places` (refreshed) holds them.
QList<PickerItem> pickerItems(const AppModel& model, const PlaceIndex& places, const QString& search,
                              const QSet<QString>& open, const QDateTime& now);

// "Limited capacity", "Starting…", "On request" or "Shared IPs".
QString pickerCapacityText(const Location& location);

// What picking a target does: open the plans for a locked one, else select it.
enum class PickOutcome { showPlans, select };
PickOutcome pickOutcome(const AppModel& model, const ConnectTarget& target);

} // namespace corvane
