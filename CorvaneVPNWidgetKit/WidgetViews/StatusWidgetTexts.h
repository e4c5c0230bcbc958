#pragma once

#include "SharedStatus.h"

#include <QList>
#include <QString>

#include <optional>

// What the status widgets show, decided from the published status alone.
namespace corvane::StatusWidgetTexts {

using Place = SharedStatus::Place;

// The row of the place the tunnel goes to: only while it is on, and only for the place it names.
bool isCurrent(const SharedStatus& status, const Place& place);
// The word is followed by the connection's running time.
bool showsTimer(const SharedStatus& status);

// The small widget's lines under the state word.
struct SmallDetails {
    enum class Variant { placeAndAddress, openApp, tapToConnect, openToSignIn };
    Variant variant;
    QString first;
    std::optional<QString> second;

    bool operator==(const SmallDetails&) const = default;
};
SmallDetails smallDetails(const SharedStatus& status);
// The whole small widget connects when tapped: the tunnel is not on and someone is signed in.
bool smallConnectsOnTap(const SharedStatus& status);

// The medium widget: where the tunnel goes or will go, the line under it, and its dedicated IPs.
QString mediumTitle(const SharedStatus& status);
QString mediumSubtitle(const SharedStatus& status);
QList<Place> mediumShownPlaces(const SharedStatus& status, int limit);
inline const QString mediumHint = QStringLiteral("Pin a dedicated IP in the app to connect to it from here.");

// The large widget.
QString largeSubtitle(const SharedStatus& status);
// The rows a budget of `rows` gives: at most three dedicated IPs, then locations.
struct PlaceList {
    QList<Place> dedicated;
    QList<Place> locations;

    bool operator==(const PlaceList&) const = default;
};
PlaceList largePlaceList(const SharedStatus& status, int rows);
// The budgets offered to the large widget's list, the first that fits is shown.
inline constexpr int largeRowBudgets[] = {6, 5, 4, 3, 2, 1};
bool largeShowsPlaces(const SharedStatus& status);
bool largeShowsConnect(const SharedStatus& status);

} // namespace corvane::StatusWidgetTexts
