/*
 * Decides the wording, filtering and order of what the locations page shows. The functions only
 * read the model and their arguments, and they return plain values that the page's item builder
 * puts into lines. Where a function returns an optional, an empty one means that there is nothing
 * to say in that spot.
 */
#include "Screens/Locations/LocationsDecisions.h"

#include "Screens/Places/PlaceDecisions.h"
#include "Screens/Places/PlaceIndex.h"

#include "Preferences/Preferences.h"

#include <algorithm>

namespace corvane {

QString locationsHeaderSubtitle(const AppModel& model) {
    if (model.connectableLocations().isEmpty() && model.dedicatedIPs().isEmpty())
        return QStringLiteral("Where CorvaneVPN can connect you from.");
    // Has to come before the title is asked for, because the target is dereferenced there.
    if (!model.target())
        return QStringLiteral("Pick one to connect through.");
    const QString title = model.title(*model.target());
    if (model.connectionState().isActive())
        return QStringLiteral("Connected to ") + title + QStringLiteral(".");
    return QStringLiteral("Not connected. Next: ") + title + QStringLiteral(".");
}

QList<DedicatedIP> visibleDedicatedIPs(const AppModel& model, const OwnerFilter& filter,
                                       const QString& search) {
    QList<DedicatedIP> kept;
    for (const DedicatedIP& ip : model.dedicatedIPs()) {
        const auto place = model.location(ip.locationCode);
        // Only the address and the place are searched; the owner is left to the filter.
        const QString text = ip.address + QLatin1Char(' ') + (place ? place->displayName() : QString());
        if (filter.admits(ip) && searchMatches(text, search))
            kept.append(ip);
    }
    // The active check comes first, so an IP that is in use and also needs attention ranks 0, not
    // 1. The rest rank 2.
    const auto rank = [&model](const DedicatedIP& ip) {
        if (isActive(model, ConnectTarget::dedicatedIP(ip.id, ip.locationCode)))
            return 0;
        return ip.needsAttention() ? 1 : 2;
    };
    // Equal ranks keep the model's order: A (2), B (1), C (2), D (0) becomes D, B, A, C.
    std::stable_sort(kept.begin(), kept.end(),
                     [&rank](const DedicatedIP& a, const DedicatedIP& b) { return rank(a) < rank(b); });
    return kept;
}

QList<Location> matchingLocations(const AppModel& model, const QString& search) {
    PlaceIndex places;
    places.refresh(model);
    return places.locations(places.matching(search, PlaceIndex::Searched::nameAndCountry));
}

std::optional<QString> sharedSummary(const AppModel& model) {
    const ConnectableLocations connectable = model.connectableLocations();
    if (connectable.isEmpty())
        return std::nullopt;
    const QSet<QString>& favourites = model.preferences().favouriteLocations();
    // Counts over the connectable locations rather than the set of favourites, so a favourite that
    // can't be connected to at the moment is not counted.
    const auto favourite = std::count_if(connectable.cbegin(), connectable.cend(),
                                         [&](const Location& l) { return favourites.contains(l.code); });
    QString text =
        QStringLiteral("%1 location%2").arg(connectable.size()).arg(connectable.size() == 1 ? "" : "s");
    // Without favourites the second half is dropped instead of reading "0 favourites".
    if (favourite != 0)
        text += QStringLiteral(" · %1 favourite%2").arg(favourite).arg(favourite == 1 ? "" : "s");
    return text;
}

// Expects the caller to know that the list is empty, as it looks for no matches itself. Having no
// connectable location at all goes before the search; after that, a search that still shows
// dedicated IPs needs no sentence.
std::optional<QString> sharedEmptyText(const AppModel& model, const QString& search, bool dedicatedVisible) {
    if (model.connectableLocations().isEmpty())
        return QStringLiteral("No locations yet. They load from CorvaneVPN when you're online; they'll "
                              "appear here once they arrive.");
    if (!search.isEmpty() && dedicatedVisible)
        return std::nullopt;
    return QStringLiteral("No locations match “") + search + QStringLiteral("”.");
}

// If shared places match the search, the page already has results and the sentence is left out.
std::optional<QString> dedicatedEmptyText(bool placesMatch, const QString& search) {
    if (placesMatch)
        return std::nullopt;
    return QStringLiteral("No dedicated IPs match “") + search + QStringLiteral("”.");
}

QString dedicatedOwnerLine(const DedicatedIP& ip) {
    if (ip.owner.isPersonal())
        return QStringLiteral(" · You · Only you");
    // Only exactly one member takes the singular, so an empty list reads "0 members".
    const QString members = ip.members.size() == 1 ? QStringLiteral("1 member")
                                                   : QStringLiteral("%1 members").arg(ip.members.size());
    return QStringLiteral(" · ") + ip.owner.name + QStringLiteral(" · ") + members;
}

QString dedicatedRowTitle(const AppModel& model, const DedicatedIP& ip) {
    const auto place = model.location(ip.locationCode);
    return place ? place->shortName() : ip.locationCode;
}

QString favouriteLabel(const Location& location, bool favourite) {
    return favourite ? QStringLiteral("Remove ") + location.displayName() + QStringLiteral(" from favourites")
                     : QStringLiteral("Add ") + location.displayName() + QStringLiteral(" to favourites");
}

QString sharedRowActionTitle(const AppModel& model, const Location& location) {
    // The place as the model lists it: asking by its code would look it up among all the others.
    return model.isLocked(location) ? QStringLiteral("Paid Plans") : QStringLiteral("Connect");
}

} // namespace corvane
