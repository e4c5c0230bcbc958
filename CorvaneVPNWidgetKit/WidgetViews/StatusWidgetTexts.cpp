/*
 * Turns a status into the texts, flags and place lists that the widget views display. The
 * functions keep no state and depend only on their arguments, so equal input gives equal output. A
 * place counts as dedicated when it has an address, and both the medium and large lists filter on
 * that.
 */
#include "WidgetViews/StatusWidgetTexts.h"

#include <QStringList>

namespace corvane {

namespace T = StatusWidgetTexts;
using Kind = SharedStatus::Kind;

namespace {

bool isDedicated(const T::Place& place) {
    return place.address.has_value();
}

} // namespace

// Places are matched by id, not by name. The check of next must come before its id is read, since
// it may be empty.
bool T::isCurrent(const SharedStatus& status, const Place& place) {
    return status.isOn() && status.next && status.next->id == place.id;
}

bool T::showsTimer(const SharedStatus& status) {
    return status.kind == Kind::protected_ && status.connectedSince.has_value();
}

// The order of the tests sets the precedence: on, then action needed, then signed in. While on, a
// missing place or IP becomes an empty string, so second is always present in that variant. Signed
// in and off with a next place named "Oslo" gives "Tap to connect" and "Next: Oslo".
T::SmallDetails T::smallDetails(const SharedStatus& status) {
    using V = SmallDetails::Variant;
    if (status.isOn())
        return {V::placeAndAddress, status.place.value_or(QString()), status.ip.value_or(QString())};
    if (status.kind == Kind::actionNeeded)
        return {V::openApp, QStringLiteral("Open CorvaneVPN"), std::nullopt};
    if (status.signedIn) {
        std::optional<QString> next;
        if (status.next)
            next = QStringLiteral("Next: %1").arg(status.next->name);
        return {V::tapToConnect, QStringLiteral("Tap to connect"), next};
    }
    return {V::openToSignIn, QStringLiteral("Open to sign in"), std::nullopt};
}

bool T::smallConnectsOnTap(const SharedStatus& status) {
    return !status.isOn() && status.signedIn;
}

// Falls back from the place to the next place and then to the app name. Only absence triggers the
// fallback, so an empty place string would be shown as it is.
QString T::mediumTitle(const SharedStatus& status) {
    if (status.place)
        return *status.place;
    if (status.next)
        return status.next->name;
    return QStringLiteral("CorvaneVPN");
}

QString T::mediumSubtitle(const SharedStatus& status) {
    if (status.isOn())
        return status.note.value_or(QString());
    return status.signedIn ? QStringLiteral("Tap a place to connect") : QStringLiteral("Open to sign in");
}

// Keeps the order of status.places and stops once the limit is reached. A negative limit counts as
// 0 and gives an empty list.
QList<T::Place> T::mediumShownPlaces(const SharedStatus& status, int limit) {
    QList<Place> shown;
    for (const Place& place : status.places) {
        if (shown.size() >= std::max(0, limit))
            break;
        if (isDedicated(place))
            shown.append(place);
    }
    return shown;
}

QString T::largeSubtitle(const SharedStatus& status) {
    if (status.isOn()) {
        // Joining only the parts that are present avoids a stray separator when the place or the
        // IP is missing.
        QStringList parts;
        if (status.place)
            parts << *status.place;
        if (status.ip)
            parts << *status.ip;
        return parts.join(QStringLiteral(" · "));
    }
    if (!status.signedIn)
        return QStringLiteral("Open CorvaneVPN to sign in");
    if (status.next)
        return QStringLiteral("Next: %1").arg(status.next->name);
    return QStringLiteral("Choose a place to connect");
}

// Dedicated IPs are counted first, and the rows they leave unused go to locations. With 6 rows and
// five dedicated IPs, 3 are listed and up to 3 locations follow; with one dedicated IP, up to 5
// locations follow. A budget of 2 with two dedicated IPs leaves no room for locations.
T::PlaceList T::largePlaceList(const SharedStatus& status, int rows) {
    PlaceList list;
    const qsizetype dedicatedBudget = std::clamp(rows, 0, 3);
    for (const Place& place : status.places)
        if (isDedicated(place) && list.dedicated.size() < dedicatedBudget)
            list.dedicated.append(place);
    const qsizetype locationBudget = std::max<qsizetype>(0, rows - list.dedicated.size());
    for (const Place& place : status.places)
        if (!isDedicated(place) && list.locations.size() < locationBudget)
            list.locations.append(place);
    return list;
}

bool T::largeShowsPlaces(const SharedStatus& status) {
    return status.signedIn;
}

bool T::largeShowsConnect(const SharedStatus& status) {
    return status.signedIn && !status.isOn();
}

} // namespace corvane
