/*
 * Turns the model and a search into the flat list of lines the location picker shows: dedicated
 * IPs first, then the smart location, then the shared locations grouped by country. A row is made
 * in two steps: a pickRow function fills its content from the model, and a helper wraps that
 * content in an item with a key. Nothing is kept between calls, so the search, the opened
 * countries and the time all come in as arguments. A PlaceIndex has to be refreshed from the same
 * model before it is asked for matches.
 */
#include "Screens/LocationPicker/LocationPickerDecisions.h"

#include "Screens/Places/PlaceDecisions.h"
#include "Screens/Places/PlaceIndex.h"

#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"

#include <algorithm>

namespace corvane {

QList<DedicatedIP> pickerDedicatedIPs(const AppModel& model, const QString& search) {
    QList<DedicatedIP> kept;
    for (const DedicatedIP& ip : model.dedicatedIPs()) {
        if (!ip.isConnectable())
            continue;
        const auto place = model.location(ip.locationCode);
        // The owner's name is searched here, which the locations page does not do. An IP whose
        // location code the model doesn't know can still be found by its address or owner.
        const QString text = ip.address + QLatin1Char(' ') + (place ? place->displayName() : QString()) +
                             QLatin1Char(' ') + ip.owner.name;
        if (searchMatches(text, search))
            kept.append(ip);
    }
    const QSet<QString>& pinned = model.preferences().pinnedDedicatedIPs();
    // The comparison only tells pinned from not pinned, and the stable sort keeps the model's
    // order within both halves: A, B (pinned), C, D (pinned) becomes B, D, A, C.
    std::stable_sort(kept.begin(), kept.end(), [&](const DedicatedIP& a, const DedicatedIP& b) {
        return pinned.contains(a.id) && !pinned.contains(b.id);
    });
    return kept;
}

QList<Location> pickerSharedLocations(const AppModel& model, const QString& search) {
    PlaceIndex places;
    places.refresh(model);
    return places.locations(places.matching(search, PlaceIndex::Searched::name));
}

QString pickerEmptyText(const AppModel& model, const QString& search) {
    // The search is tested first, so it is quoted back even when no location has loaded yet.
    // Without a search, the model's full list tells places that exist but can't be used from
    // places that haven't arrived.
    if (!search.isEmpty())
        return QStringLiteral("Nothing matches “") + search + QStringLiteral("”.");
    if (!model.locations().isEmpty())
        return QStringLiteral(
            "None of CorvaneVPN's locations can take connections right now. Try again in a few "
            "minutes.");
    return QStringLiteral("No locations yet. They load from CorvaneVPN when you're online; they'll appear "
                          "here once they arrive.");
}

PickRowContent pickRow(const AppModel& model, const DedicatedIP& ip) {
    PickRowContent row;
    const auto place = model.location(ip.locationCode);
    if (place)
        row.countryCode = place->countryCode;
    // With an unknown location code the row has no country code and is titled with the bare code,
    // so the IP can still be picked.
    row.title = place ? place->shortName() : ip.locationCode;
    row.detail = ip.owner.isPersonal() ? QStringLiteral("Personal") : ip.owner.name;
    row.trailing = ip.addressText();
    row.target = ConnectTarget::dedicatedIP(ip.id, ip.locationCode);
    // Without a target in the model this compares unequal, so the row is not selected.
    row.selected = model.target() == row.target;
    return row;
}

PickRowContent smartPickRow(const AppModel& model) {
    PickRowContent row;
    row.title = QStringLiteral("Smart location");
    row.detail = model.smartLocation().subtitle();
    row.target = ConnectTarget::smart();
    row.selected = model.target() && model.target()->isSmart();
    return row;
}

QString pickerCapacityText(const Location& location) {
    // The limit goes before the capacity state: a limited location that is also starting reads
    // "Limited capacity".
    if (location.limitedCapacity)
        return QStringLiteral("Limited capacity");
    switch (location.capacity) {
    case Location::Capacity::starting:
        return QStringLiteral("Starting…");
    case Location::Capacity::onDemand:
        return QStringLiteral("On request");
    case Location::Capacity::ready:
    case Location::Capacity::unavailable:
        break;
    }
    return QStringLiteral("Shared IPs");
}

// The caller passes the title because it depends on where the row stands: the display name for a
// country's only location, just the city under a country header.
PickRowContent pickRow(const AppModel& model, const Location& location, const QString& title) {
    PickRowContent row;
    row.countryCode = location.countryCode;
    row.title = title;
    row.detail = pickerCapacityText(location);
    row.latencyCode = location.code;
    row.latency = model.smartLocation().latency(location.code);
    row.load = location.load;
    row.target = ConnectTarget::location(location.code);
    row.selected = model.target() == row.target;
    return row;
}

QString pickerItemText(const PickerItem& item) {
    switch (item.kind) {
    case PickerItem::Kind::section:
        return item.caption;
    case PickerItem::Kind::place:
        return item.place.selected ? item.place.title + QStringLiteral(", selected") : item.place.title;
    case PickerItem::Kind::country:
        return item.country.country;
    }
    return {};
}

namespace {

PickerItem section(const QString& caption) {
    PickerItem item;
    item.kind = PickerItem::Kind::section;
    item.key = QStringLiteral("pickerSection-") + caption;
    item.caption = caption;
    return item;
}

PickerItem place(const QString& key, PickRowContent content, const QDateTime& now) {
    PickerItem item;
    item.kind = PickerItem::Kind::place;
    item.key = key;
    // Has to be read before the content is moved into the item on the next line. A row without a
    // latency is not stale.
    item.latencyStale = content.latency && content.latency->isStale(now);
    item.place = std::move(content);
    return item;
}

PickerItem country(const AppModel& model, const LocationGroup& group, bool searching, bool open) {
    PickerItem item;
    item.kind = PickerItem::Kind::country;
    item.key = QStringLiteral("pickerCountry-") + group.countryCode;
    // Filled by position, so these values must stay in the order of PickerCountry's fields. The
    // last one, togglable, is the reverse of searching, because a search holds the countries open.
    item.country = {group.countryCode,
                    group.firstLocation().countryCode,
                    group.country,
                    int(group.locations.size()),
                    countryBadgeText(group, model),
                    model.connectionState().is<ConnectionState::Connected>(),
                    open,
                    !searching};
    return item;
}

} // namespace

QList<PickerItem> pickerItems(const AppModel& model, const QString& search, const QSet<QString>& open,
                              const QDateTime& now) {
    // This index lives for one call. A caller that already keeps a refreshed one should use the
    // other overload and spare the rebuild.
    PlaceIndex places;
    places.refresh(model);
    return pickerItems(model, places, search, open, now);
}

QList<PickerItem> pickerItems(const AppModel& model, const PlaceIndex& places, const QString& search,
                              const QSet<QString>& open, const QDateTime& now) {
    QList<PickerItem> items;
    const bool searching = !search.isEmpty();
    const QList<DedicatedIP> dedicated = pickerDedicatedIPs(model, search);
    if (!dedicated.isEmpty()) {
        items.append(section(QStringLiteral("Dedicated IPs")));
        for (const DedicatedIP& ip : dedicated)
            items.append(place(QStringLiteral("pickerDedicated-") + ip.id, pickRow(model, ip), now));
    }
    // The smart row needs at least one place in the index and is left out during a search,
    // whatever was typed.
    if (!searching && places.size() > 0) {
        items.append(section(QStringLiteral("Smart location")));
        items.append(place(QStringLiteral("pickerSmart"), smartPickRow(model), now));
    }
    // Returning on an empty result keeps the section caption from standing over nothing.
    const QList<int> shared = places.matching(search, PlaceIndex::Searched::name);
    if (shared.isEmpty())
        return items;
    items.append(section(QStringLiteral("Locations · Shared IPs")));
    for (const LocationGroup& group : places.grouped(shared)) {
        // A country with one location gets a plain row and no header, so having its code in `open`
        // makes no difference.
        if (!group.hasMultipleLocations()) {
            const Location& only = group.firstLocation();
            items.append(place(QStringLiteral("pickerLocation-") + only.code,
                               pickRow(model, only, only.displayName()), now));
            continue;
        }
        // A search opens the countries without changing `open`. If only DE was opened, a search
        // shows the cities of FR as well, and clearing it leaves just DE open again.
        const bool isOpen = searching || open.contains(group.countryCode);
        items.append(country(model, group, searching, isOpen));
        if (!isOpen)
            continue;
        // The keys have the same form as for a lone location, so a row keeps its key when its
        // country gains or loses a second place.
        for (const Location& location : group.locations)
            items.append(place(QStringLiteral("pickerLocation-") + location.code,
                               pickRow(model, location, location.city), now));
    }
    return items;
}

// Only gives the answer; selecting the target or showing the plans is left to the caller.
PickOutcome pickOutcome(const AppModel& model, const ConnectTarget& target) {
    return model.isLocked(target) ? PickOutcome::showPlans : PickOutcome::select;
}

} // namespace corvane
