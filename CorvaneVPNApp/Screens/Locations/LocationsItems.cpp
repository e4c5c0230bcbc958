/*
 * Lays out the locations page as one flat list of keyed lines: captions, cards of rows, chips and
 * notes. locationsItems matches the places once, then has a Builder append the dedicated IPs, the
 * smart location and finally the shared locations in their free or paid form. The parts share the
 * growing list and choose their gap by whether it is still empty, so the order of the calls is the
 * order on the page. The search, filters and opened lists come in as choices and are only read.
 */
#include "Screens/Locations/LocationsItems.h"

#include "Screens/Places/PlaceDecisions.h"
#include "Screens/Places/PlaceIndex.h"

#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"

#include <algorithm>

namespace corvane {

namespace {

using Kind = LocationsItem::Kind;
using Gap = LocationsItem::Gap;

// Any state not tested for here counts as disconnected.
PlaceLink placeLink(const ConnectionState& state) {
    if (state.is<ConnectionState::Connecting>())
        return PlaceLink::connecting;
    if (state.is<ConnectionState::Connected>())
        return PlaceLink::connected;
    if (state.is<ConnectionState::Failed>())
        return PlaceLink::failed;
    if (state.is<ConnectionState::Reconnecting>())
        return PlaceLink::reconnecting;
    return PlaceLink::disconnected;
}

LocationsItem line(Kind kind, QString key, Gap gap) {
    LocationsItem item;
    item.kind = kind;
    item.key = std::move(key);
    item.gap = gap;
    return item;
}

LocationsItem caption(const QString& key, Gap gap, LocationsCaption caption) {
    LocationsItem item = line(Kind::caption, key, gap);
    item.caption = std::move(caption);
    return item;
}

LocationsItem text(Kind kind, const QString& key, Gap gap, const QString& sentence) {
    LocationsItem item = line(kind, key, gap);
    item.text = sentence;
    return item;
}

// The rows of one card, in order: the first starts it, the last ends it.
void addCard(QList<LocationsItem>& items, QList<LocationsItem> rows, Gap gap) {
    for (int i = 0; i < rows.size(); ++i) {
        LocationsItem& row = rows[i];
        row.cardTop = i == 0;
        row.cardBottom = i == rows.size() - 1;
        // Only the first row takes the card's gap; the others keep the one they were built with,
        // such as a divider. A card with a single row gets both cardTop and cardBottom.
        if (i == 0)
            row.gap = gap;
        items.append(std::move(row));
    }
}

LocationsItem placeItem(const QString& key, Gap gap, LocationsPlace place) {
    LocationsItem item = line(Kind::place, key, gap);
    item.place = std::move(place);
    return item;
}

LocationsPlace sharedPlace(const AppModel& model, const Location& location, const QString& title,
                           const QDateTime& now) {
    LocationsPlace place;
    place.flagCode = location.countryCode;
    place.title = title;
    place.detail = capacityLine(location);
    place.latency = model.smartLocation().latency(location.code);
    // A place without a reading is not stale, so the age is only asked of a latency that exists.
    place.latencyStale = place.latency && place.latency->isStale(now);
    place.load = location.load;
    place.locked = model.isLocked(location);
    const bool favourite = model.preferences().favouriteLocations().contains(location.code);
    // Set even when false, unlike in the dedicated and fastest free rows, which leave it at its
    // default.
    place.favourite = favourite;
    place.favouriteLabel = favouriteLabel(location, favourite);
    place.target = ConnectTarget::location(location.code);
    // Needs the target set on the line before it. The connected flag below describes the model's
    // connection as a whole, so it can be true on a row that is not active.
    place.active = isActive(model, place.target);
    place.connected = model.connectionState().is<ConnectionState::Connected>();
    place.action = sharedRowActionTitle(model, location);
    return place;
}

LocationsPlace dedicatedPlace(const AppModel& model, const DedicatedIP& ip) {
    LocationsPlace place;
    place.kind = LocationsPlace::Kind::dedicated;
    const auto where = model.location(ip.locationCode);
    // An unknown location code gives an empty flag code, while the title falls back to the code
    // itself.
    place.flagCode = where ? where->countryCode : QString();
    place.title = dedicatedRowTitle(model, ip);
    place.address = ip.addressText();
    place.detail = dedicatedOwnerLine(ip);
    place.pill = dedicatedRowPill(ip);
    place.target = ConnectTarget::dedicatedIP(ip.id, ip.locationCode);
    place.active = isActive(model, place.target);
    place.connected = model.connectionState().is<ConnectionState::Connected>();
    place.action = QStringLiteral("Connect");
    // The other kinds of row leave this at its default; a dedicated IP can be listed and still not
    // be ready to connect.
    place.actionEnabled = dedicatedConnectEnabled(model, ip);
    return place;
}

// The target is the location that was best when the list was built, so picking this row connects
// to that place and not to whichever is fastest later.
LocationsPlace fastestFreePlace(const Location& location) {
    LocationsPlace place;
    place.kind = LocationsPlace::Kind::fastestFree;
    place.title = QStringLiteral("Fastest free location");
    place.detail = QStringLiteral("Right now: ") + location.displayName();
    place.target = ConnectTarget::location(location.code);
    place.action = QStringLiteral("Connect");
    return place;
}

} // namespace

QString locationsItemText(const LocationsItem& item) {
    switch (item.kind) {
    case Kind::caption:
        return item.caption.title;
    case Kind::place: {
        // Both suffixes can apply, in this order: "Berlin, in use, favourite".
        QString text = item.place.title;
        if (item.place.active)
            text += QStringLiteral(", in use");
        if (item.place.favourite.value_or(false))
            text += QStringLiteral(", favourite");
        return text;
    }
    case Kind::country:
        return item.country.country;
    case Kind::empty:
    case Kind::note:
        return item.text;
    case Kind::smart:
        return QStringLiteral("Smart location");
    case Kind::ownerChips:
    case Kind::planChips:
        return QStringLiteral("Filters");
    }
    return {};
}

// Counts the places and IPs before any search or filter, so the search field doesn't vanish when a
// search finds nothing.
bool locationsShowSearch(const AppModel& model) {
    return !model.connectableLocations().isEmpty() || !model.dedicatedIPs().isEmpty();
}

QString locationsSearchPrompt(const AppModel& model) {
    return model.isFree() ? QStringLiteral("Search countries or cities") : QStringLiteral("Search locations");
}

namespace {

// Holds references to the arguments of locationsItems, so it must not outlive that call. Only
// `items` is its own, and the parts below add to it in turn.
struct Builder {
    const AppModel& model;
    const PlaceIndex& places;
    const LocationsChoices& choices;
    const QDateTime& now;
    QList<LocationsItem> items;

    bool searching() const { return !choices.search.isEmpty(); }
    // Has to be asked before the part appends its first line: the page's very first line gets no
    // gap, a later part a block gap.
    Gap next() const { return items.isEmpty() ? Gap::none : Gap::block; }

    // A country: one row for a single place, else its header and, while open, its cities; after
    // another country it starts with a divider. `forceOpen` (a search) shows every city.
    QList<LocationsItem> groupRows(const LocationGroup& group, bool forceOpen, bool first) const {
        QList<LocationsItem> rows;
        // Applies to the country's first line, be it a header or a lone place. For the first row
        // of a card, addCard replaces it with the card's own gap.
        const Gap gap = first ? Gap::none : Gap::divider;
        if (!group.hasMultipleLocations()) {
            const Location& only = group.firstLocation();
            rows.append(placeItem(QStringLiteral("sharedRow-") + only.code, gap,
                                  sharedPlace(model, only, only.displayName(), now)));
            return rows;
        }
        const bool open = forceOpen || choices.openCountries.contains(group.countryCode);
        LocationsItem header = line(Kind::country, QStringLiteral("groupHeader-") + group.countryCode, gap);
        // Filled by position, so the values must stay in the order of the struct's fields. The
        // last one lets the header toggle unless a search forces it open.
        header.country = {group.countryCode,
                          group.firstLocation().countryCode,
                          group.country,
                          int(group.locations.size()),
                          countryBadgeText(group, model),
                          model.connectionState().is<ConnectionState::Connected>(),
                          open,
                          !forceOpen};
        rows.append(header);
        if (!open)
            return rows;
        for (const Location& location : group.locations) {
            rows.append(placeItem(QStringLiteral("sharedRow-") + location.code, Gap::none,
                                  sharedPlace(model, location, location.city, now)));
            // Ties the city to its header; the row of a country with only one place doesn't get
            // this.
            rows.last().inCountry = group.countryCode;
        }
        return rows;
    }

    // A titled list of `count` entries, of which `rowsOf(i)` gives the rows, with its empty card.
    template <typename RowsOf>
    void list(const QString& key, Gap gap, LocationsCaption head, const std::optional<QString>& empty,
              RowsOf rowsOf) {
        // forceOpen opens the list for this build only, while `expanded` below records just the
        // user's own choice. A list opened by a search therefore doesn't pass for one the user
        // expanded.
        const bool open = head.forceOpen || choices.expandedLists.contains(key);
        head.expanded = choices.expandedLists.contains(key);
        // Toggling is offered only when closing would hide something: with a preview of 3, three
        // entries get no toggle and four do.
        head.togglable = head.count > head.preview && !head.forceOpen;
        // Copied, and `visible` worked out, before the caption takes over `head` by move.
        const int count = head.count;
        // With 7 entries and a preview of 4, a closed list shows 4 and an open one 7; with 2
        // entries both show 2.
        const int visible = open ? count : std::min(count, head.preview);
        items.append(caption(key, gap, std::move(head)));
        if (count == 0) {
            // Without a sentence the caption stands alone, with no card under it.
            if (empty)
                items.append(text(Kind::empty, key + QStringLiteral("-empty"), Gap::list, *empty));
            return;
        }
        QList<LocationsItem> rows;
        // `visible` counts entries, not lines, as one entry may give several rows: four countries,
        // one of them open with three cities, make a card of 4 + 3 = 7 rows.
        for (int i = 0; i < visible; ++i)
            rows.append(rowsOf(i));
        addCard(items, std::move(rows), Gap::list);
    }

    void dedicated(const QList<int>& matching, const QList<DedicatedIP>& visible) {
        const QList<DedicatedIP>& ips = model.dedicatedIPs();
        // Tests all of the model's IPs, not the visible ones, so the caption stays when the filter
        // or the search hides every one of them.
        if (ips.isEmpty())
            return;
        const QString key = QStringLiteral("dedicatedList");
        // The title counts all the IPs, but head.count only those left to show. With 5 IPs and 2
        // passing the filter it reads 5, and there is no toggle because 2 is within the preview of
        // 3.
        LocationsCaption head{QStringLiteral("Your dedicated IPs · %1").arg(ips.size()), healthSummary(ips)};
        head.count = int(visible.size());
        head.preview = 3;
        head.forceOpen = searching();
        const QList<OwnerChip> chips = ownerChips(ips, choices.ownerFilter);
        head.chips = int(chips.size());
        // The owner chips show while the list is open.
        const bool open = head.forceOpen || choices.expandedLists.contains(key);
        // Remembers where `list` is about to put its caption. The chips go in at the next
        // position, directly under the caption and above the card or the empty sentence, however
        // many rows were added in between.
        const qsizetype at = items.size();
        list(key, next(), head, dedicatedEmptyText(!matching.isEmpty(), choices.search), [&](int i) {
            const DedicatedIP& ip = visible.at(i);
            return QList<LocationsItem>{placeItem(QStringLiteral("dedicatedRow-") + ip.id,
                                                  i == 0 ? Gap::none : Gap::divider,
                                                  dedicatedPlace(model, ip))};
        });
        if (open) {
            LocationsItem row = line(Kind::ownerChips, QStringLiteral("ownerChips"), Gap::list);
            row.ownerChips = chips;
            items.insert(at + 1, row);
        }
    }

    // Without a search every connectable place matches.
    void smart(const QList<int>& matching) {
        // On a free plan, filtering to paid places hides this line too; on other plans the plan
        // filter has no say here.
        if (searching() || matching.isEmpty() ||
            (model.isFree() && choices.planFilter == LocationFilter::paid))
            return;
        LocationsItem item = line(Kind::smart, QStringLiteral("smartLocation"), next());
        const auto& target = model.target();
        item.smart = {model.smartLocation().subtitle(), target && target->isSmart(),
                      placeLink(model.connectionState())};
        items.append(item);
    }

    void paid(const QList<int>& matching, bool dedicatedVisible) {
        // The entries of this list are countries, so the preview of 4 means four countries,
        // however many cities they have. The groups hold indexes into `places`, and a full
        // LocationGroup is made only for those that are shown.
        const std::vector<PlaceIndex::Group> groups = places.groups(matching);
        LocationsCaption head{QStringLiteral("All locations · Shared IPs"), sharedSummary(model)};
        head.count = int(groups.size());
        head.preview = 4;
        head.forceOpen = searching();
        list(QStringLiteral("sharedList"), next(), head,
             sharedEmptyText(model, choices.search, dedicatedVisible),
             [&](int i) { return groupRows(places.group(groups.at(size_t(i))), searching(), i == 0); });
        if (!matching.isEmpty())
            items.append(text(Kind::note, QStringLiteral("note-included"), Gap::note,
                              QStringLiteral("All locations are included in your plan.")));
        // One note serves all such places. It looks at every match, so it appears even when the
        // place is in a country that the preview hides.
        if (std::any_of(matching.begin(), matching.end(), [this](int place) {
                return LocationSpeed(places.at(place)) == LocationSpeed::onRequest;
            }))
            items.append(text(Kind::note, QStringLiteral("note-onRequest"), Gap::note,
                              LocationSpeed::onRequestNote()));
    }

    void free(const QList<int>& matching, bool dedicatedVisible) {
        const auto empty = sharedEmptyText(model, choices.search, dedicatedVisible);
        // A search shows one flat list without country headers. It returns before the chips are
        // added and ignores the plan filter, so free and paid places are both found.
        if (searching()) {
            const QList<Location> results = places.sortedForList(matching);
            LocationsCaption head{QStringLiteral("Results"), std::nullopt};
            head.count = int(results.size());
            head.forceOpen = true;
            list(QStringLiteral("resultsList"), next(), head, empty, [&](int i) {
                const Location& location = results.at(i);
                return QList<LocationsItem>{
                    placeItem(QStringLiteral("sharedRow-") + location.code, i == 0 ? Gap::none : Gap::divider,
                              sharedPlace(model, location, location.displayName(), now))};
            });
            return;
        }
        LocationsItem chips = line(Kind::planChips, QStringLiteral("planChips"), next());
        chips.planFilter = choices.planFilter;
        items.append(chips);
        // This section and the next are each left out only for the opposite filter, so a filter
        // that is neither paid nor free shows both.
        if (choices.planFilter != LocationFilter::paid) {
            items.append(caption(QStringLiteral("freeLocations"), Gap::block,
                                 LocationsCaption{QStringLiteral("Free locations"), std::nullopt}));
            // Decides between a card and the empty sentence. With a best location the card starts
            // with the fastest free row, and the free places follow in list order.
            if (const auto best = model.bestFreeLocation()) {
                QList<LocationsItem> rows{
                    placeItem(QStringLiteral("fastestFreeRow"), Gap::none, fastestFreePlace(*best))};
                QList<int> free;
                // Picks out the free places by index first, so only those are sorted and turned
                // into locations.
                for (int place : matching)
                    if (places.at(place).freeTier)
                        free.append(place);
                for (const Location& location : places.sortedForList(free))
                    rows.append(placeItem(QStringLiteral("freeRow-") + location.code, Gap::divider,
                                          sharedPlace(model, location, location.displayName(), now)));
                addCard(items, std::move(rows), Gap::list);
            } else {
                items.append(text(
                    Kind::empty, QStringLiteral("freeLocations-empty"), Gap::list,
                    QStringLiteral("No free location is available right now. Try again in a few minutes.")));
            }
        }
        if (choices.planFilter != LocationFilter::free) {
            // As LocationGroup::filtered: a group keeps its name and place in the order.
            std::vector<PlaceIndex::Group> groups;
            // Filters the places inside each country and drops the countries left with none. A
            // country with three places of which one passes stays with that one, and head.count
            // below counts only the countries that remain.
            for (PlaceIndex::Group& group : places.groups(matching)) {
                group.places.removeIf(
                    [&](int place) { return !matches(choices.planFilter, places.at(place)); });
                if (!group.places.isEmpty())
                    groups.push_back(std::move(group));
            }
            LocationsCaption head{QStringLiteral("All locations"), std::nullopt};
            head.count = int(groups.size());
            // Shows every country without a preview or toggle. groupRows is still given false, so
            // each country opens only if it is in openCountries and its header can be toggled.
            head.forceOpen = true;
            list(QStringLiteral("allLocationsList"), Gap::block, head, empty,
                 [&](int i) { return groupRows(places.group(groups.at(size_t(i))), false, i == 0); });
        }
    }
};

} // namespace

QList<LocationsItem> locationsItems(const AppModel& model, const LocationsChoices& choices,
                                    const QDateTime& now) {
    PlaceIndex places;
    places.refresh(model);
    return locationsItems(model, places, choices, now);
}

QList<LocationsItem> locationsItems(const AppModel& model, const PlaceIndex& places,
                                    const LocationsChoices& choices, const QDateTime& now) {
    Builder builder{model, places, choices, now, {}};
    // Matched once and shared by all the parts: the dedicated list needs it too, to know whether
    // its empty sentence is wanted.
    const QList<int> matching = places.matching(choices.search, PlaceIndex::Searched::nameAndCountry);
    // Worked out before the shared locations are laid out, because their empty sentence depends on
    // whether any dedicated IP is showing.
    const QList<DedicatedIP> visible = visibleDedicatedIPs(model, choices.ownerFilter, choices.search);
    const bool dedicatedVisible = !visible.isEmpty();
    builder.dedicated(matching, visible);
    builder.smart(matching);
    if (model.isFree())
        builder.free(matching, dedicatedVisible);
    else
        builder.paid(matching, dedicatedVisible);
    return builder.items;
}

} // namespace corvane
