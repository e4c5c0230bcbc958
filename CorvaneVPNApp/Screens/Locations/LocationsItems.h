#pragma once

// The lines of the locations page, decided from the model and what the person chose on the page.

#include "Screens/LocationPicker/LocationPickerDecisions.h"
#include "Screens/Locations/LocationsDecisions.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace corvane {

class PlaceIndex;

// What the page holds of its own: the search, the filters and what the person opened.
struct LocationsChoices {
    QString search;
    OwnerFilter ownerFilter = OwnerFilter::all();
    LocationFilter planFilter = LocationFilter::all;
    QSet<QString> openCountries;
    // The lists whose every row the person asked for, by their caption's key.
    QSet<QString> expandedLists;
};

// How the connection stands, as the smart card tells it.
enum class PlaceLink { disconnected, connecting, connected, reconnecting, failed };

// One place to connect to: a shared location, the fastest free one or a dedicated IP.
struct LocationsPlace {
    enum class Kind { shared, fastestFree, dedicated };
    Kind kind = Kind::shared;
    // The flag's country; none for the fastest free row, which shows a bolt.
    QString flagCode;
    QString title;
    QString detail;
    // A dedicated IP's address, before its owner line.
    std::optional<QString> address;
    std::optional<MeasuredLatency> latency;
    bool latencyStale = false;
    std::optional<Location::Load> load;
    // The paid-plan lock beside the name.
    bool locked = false;
    std::optional<StatusPillContent> pill;
    // The star of a shared location: whether it is a favourite.
    std::optional<bool> favourite;
    QString favouriteLabel;
    // In use: the row tells "Connected" or "Connecting" in place of its button.
    bool active = false;
    bool connected = false;
    QString action;
    bool actionEnabled = true;
    ConnectTarget target = ConnectTarget::smart();
    bool operator==(const LocationsPlace&) const = default;
};

// The caption over a list, and how much of the list shows: `preview` rows until the list opens.
struct LocationsCaption {
    QString title;
    std::optional<QString> summary;
    int count = 0;
    int preview = 0;
    bool forceOpen = false;
    bool expanded = false;
    bool togglable = false;
    // How many owner chips the list has while open.
    int chips = 0;
    bool operator==(const LocationsCaption&) const = default;
};

struct LocationsSmart {
    QString subtitle;
    bool selected = false;
    PlaceLink link = PlaceLink::disconnected;
    bool operator==(const LocationsSmart&) const = default;
};

// One line of the page's list. Its key names it ("sharedRow-de-fsn", "groupHeader-US",
// "dedicatedRow-d1", "sharedList"). Rows in a card say whether they start or end it.
struct LocationsItem {
    enum class Kind { caption, ownerChips, planChips, smart, place, country, empty, note };
    // The room above the line: none, a divider between rows of a card, between the parts of a
    // list, between the page's blocks, before a note.
    enum class Gap { none, divider, list, block, note };
    Kind kind = Kind::caption;
    QString key;
    Gap gap = Gap::none;
    bool cardTop = false;
    bool cardBottom = false;
    LocationsCaption caption;
    QList<OwnerChip> ownerChips;
    LocationFilter planFilter = LocationFilter::all;
    LocationsSmart smart;
    LocationsPlace place;
    PickerCountry country;
    // The country a city row opens under.
    QString inCountry;
    // The sentence of an empty card or a note.
    QString text;
    bool operator==(const LocationsItem&) const = default;
};

// What assistive technology reads for a line.
QString locationsItemText(const LocationsItem& item);

// Every line of the page; the latencies' age is told against `now`.
QList<LocationsItem> locationsItems(const AppModel& model, const LocationsChoices& choices,
                                    const QDateTime& now);
// The same over the model's places as `places` (refreshed) holds them.
QList<LocationsItem> locationsItems(const AppModel& model, const PlaceIndex& places,
                                    const LocationsChoices& choices, const QDateTime& now);

// Whether the search box shows, and its prompt.
bool locationsShowSearch(const AppModel& model);
QString locationsSearchPrompt(const AppModel& model);

} // namespace corvane
