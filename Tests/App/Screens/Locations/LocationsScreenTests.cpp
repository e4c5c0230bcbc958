/*
 * Runs the locations page on a preview model in its paid and free forms and checks its lines,
 * captions, filters, stars and picks. The page is one flat list in which captions, chips, places,
 * notes and empty sentences are all lines with a key, and the tests address them by that key.
 * Searching, filtering and opening lists take effect at once, while changes to the model or its
 * preferences need drain() before the lines show them. For small changes a snapshot of all lines
 * is compared before and after, next to the signals a view would get.
 */
#include "Screens/Locations/LocationsScreen.h"

#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"

#include "TunnelCommandsSettled.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QPersistentModelIndex>
#include <QSignalSpy>

using namespace corvane;

namespace {

QStringList keys(const LocationsScreen& screen) {
    QStringList out;
    for (const LocationsItem& item : screen.rows()->items())
        out.append(item.key);
    return out;
}

std::string text(const QStringList& list) {
    return list.join(QStringLiteral(", ")).toStdString();
}

// A missing key is recorded as a failure and row 0 is used in its place, so the list can't be
// empty.
const LocationsItem& item(const LocationsScreen& screen, const QString& key) {
    const auto row = screen.rows()->rowOf(key);
    EXPECT_TRUE(row.has_value()) << key.toStdString();
    return screen.rows()->at(row.value_or(0));
}

// Holds copies of the lines, so a snapshot stays as it was while the screen goes on changing.
// Order is not kept, so a line that only moves does not count as different.
QHash<QString, LocationsItem> byKey(const LocationsScreen& screen) {
    QHash<QString, LocationsItem> out;
    for (const LocationsItem& item : screen.rows()->items())
        out.insert(item.key, item);
    return out;
}

// The keys whose lines differ between two moments, or came or went.
QStringList differing(const QHash<QString, LocationsItem>& before,
                      const QHash<QString, LocationsItem>& after) {
    // The first loop finds lines that are new or unequal, the second those that are gone. A
    // changed line is in both snapshots and is added by the first loop alone.
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()) || !(before.value(it.key()) == it.value()))
            out.append(it.key());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            out.append(it.key());
    // A hash has no fixed order, so the keys are sorted to be comparable with a written list.
    out.sort();
    return out;
}

void drain() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Turns the event loop until the attempt to connect has ended and its tunnel commands have run.
bool connectSettled(AppModel& model) {
    // Ten seconds is the limit for the attempt, so one that never ends fails the test and doesn't
    // hang it.
    QDeadlineTimer limit(10000);
    while (model.connectionState().is<ConnectionState::Connecting>() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The loop may also have ended on the time limit, so the state is looked at again; if it is
    // still connecting, the tunnel commands are not waited for.
    return !model.connectionState().is<ConnectionState::Connecting>() && test::tunnelCommandsSettled(model);
}

// Every change a list view hears of.
struct RowSignals {
    // Counting starts here, so this is built after the screen has filled its rows and just before
    // the action under test.
    explicit RowSignals(LocationsRows* rows)
        : reset(rows, &QAbstractItemModel::modelReset), inserted(rows, &QAbstractItemModel::rowsInserted),
          removed(rows, &QAbstractItemModel::rowsRemoved), moved(rows, &QAbstractItemModel::layoutChanged),
          changed(rows, &QAbstractItemModel::dataChanged) {}
    QSignalSpy reset, inserted, removed, moved, changed;
};

} // namespace

TEST(LocationsScreenTest, ThePaidPageListsDedicatedIPsTheSmartPlaceAndTheCountries) {
    auto model = AppModel::preview();
    LocationsScreen screen(*model);
    // The dedicated list is closed and shows three of its addresses, led by d4, whose pill says it
    // needs attention. The US has more than one place and is a header, while the other countries
    // show their single place.
    EXPECT_EQ(text(keys(screen)),
              text({"dedicatedList", "dedicatedRow-d4", "dedicatedRow-d1", "dedicatedRow-d2", "smartLocation",
                    "sharedList", "sharedRow-gb-lon-paid", "sharedRow-fi-hel", "sharedRow-de-fsn",
                    "groupHeader-US", "note-included", "note-onRequest"}));
    EXPECT_EQ(screen.subtitle(), "Not connected. Next: London, United Kingdom.");
    EXPECT_TRUE(screen.showsSearch());
    EXPECT_EQ(screen.searchPrompt(), "Search locations");
    const LocationsCaption& dedicated = item(screen, "dedicatedList").caption;
    // The caption counts all five addresses, not the three that are listed.
    EXPECT_EQ(dedicated.count, 5);
    EXPECT_TRUE(dedicated.togglable) << "three show until the list opens";
    // The first and the last address shown carry the ends of the card, so these marks depend on
    // what is listed and not on the address itself.
    EXPECT_TRUE(item(screen, "dedicatedRow-d4").cardTop);
    EXPECT_TRUE(item(screen, "dedicatedRow-d2").cardBottom);
    EXPECT_EQ(item(screen, "dedicatedRow-d4").place.pill,
              (StatusPillContent{"Needs attention", StatusTone::amber}));

    // Opening the list shows every address and the owner chips over them.
    screen.toggleList(QStringLiteral("dedicatedList"));
    // The three addresses already listed keep their order and the other two come after them; the
    // chips go between the caption and the first address.
    EXPECT_EQ(text(keys(screen).mid(0, 8)),
              text({"dedicatedList", "ownerChips", "dedicatedRow-d4", "dedicatedRow-d1", "dedicatedRow-d2",
                    "dedicatedRow-d3", "dedicatedRow-d5", "smartLocation"}));
    EXPECT_EQ(item(screen, "ownerChips").ownerChips.first().label, "All 5");
    // The filter leaves the personal addresses d1 and d5. The chips stay so that the filter can be
    // changed back, with "All" first and the personal chip second.
    screen.setOwnerFilter(OwnerFilter::personal());
    EXPECT_EQ(text(keys(screen).mid(0, 5)),
              text({"dedicatedList", "ownerChips", "dedicatedRow-d1", "dedicatedRow-d5", "smartLocation"}));
    EXPECT_TRUE(item(screen, "ownerChips").ownerChips.at(1).selected);

    // A country opens under its header.
    screen.toggleCountry(QStringLiteral("US"));
    const int header = *screen.rows()->rowOf("groupHeader-US");
    // The row right after the header belongs to the country, which shows that its cities open
    // beneath it and not elsewhere in the list.
    EXPECT_EQ(screen.rows()->at(header + 1).inCountry, "US");
    EXPECT_TRUE(item(screen, "groupHeader-US").country.open);
    EXPECT_EQ(item(screen, "sharedRow-us-nyc").place.title, "New York") << "a city is named by its city";
}

// A key narrows the lines it already has: the lines that stay keep their identity, the offers go,
// and an empty result says so.
TEST(LocationsScreenTest, SearchingFiltersTheLinesItHas) {
    auto model = AppModel::preview();
    LocationsScreen screen(*model);
    // Taken before the search, so that it stays valid only if London's line is kept and not
    // removed and added again.
    const QPersistentModelIndex london = screen.rows()->index(*screen.rows()->rowOf("sharedRow-gb-lon-paid"));
    RowSignals rows(screen.rows());
    QSignalSpy offers(&screen, &LocationsScreen::offersChanged);
    screen.setSearch(QStringLiteral("lon"));
    EXPECT_EQ(rows.reset.count(), 0);
    ASSERT_TRUE(london.isValid()) << "a line that stays is the same line";
    EXPECT_EQ(screen.rows()->at(london.row()).key, "sharedRow-gb-lon-paid");
    EXPECT_FALSE(keys(screen).contains("smartLocation"));
    EXPECT_FALSE(keys(screen).contains("sharedRow-fi-hel"));
    EXPECT_TRUE(keys(screen).contains("ownerChips")) << "a search opens the dedicated list";
    EXPECT_FALSE(screen.offers().shown);
    // The offers are hidden once, with a single signal.
    EXPECT_EQ(offers.count(), 1);

    // Goes from one search straight to another, so lines that "lon" had filtered out have to come
    // back for "united s".
    screen.setSearch(QStringLiteral("united s"));
    EXPECT_FALSE(item(screen, "groupHeader-US").country.togglable) << "a search keeps a country open";
    EXPECT_TRUE(keys(screen).contains("sharedRow-us-va"));
    // A header that can't be toggled must not be enabled either, or a view would let the user step
    // onto a line that does nothing.
    EXPECT_FALSE(screen.rows()->flags(screen.rows()->index(*screen.rows()->rowOf("groupHeader-US"))) &
                 Qt::ItemIsEnabled);

    screen.setSearch(QStringLiteral("zzz"));
    // Each section answers for itself: the shared and the dedicated list both keep an empty line
    // with their own sentence when nothing matches.
    EXPECT_EQ(item(screen, "sharedList-empty").text, "No locations match “zzz”.");
    EXPECT_EQ(item(screen, "dedicatedList-empty").text, "No dedicated IPs match “zzz”.");
    screen.setSearch(QString());
    EXPECT_TRUE(keys(screen).contains("smartLocation"));
    EXPECT_TRUE(screen.offers().shown);
}

// Starring a place changes its lines (and the summary that counts the favourites); every other
// line stays as it was, in place, with no reset.
TEST(LocationsScreenTest, AStarChangesOnlyItsLines) {
    struct Case {
        const char* name;
        bool free;
        QString code;
        // Written in sorted order, as the comparison needs. The last key must be the starred
        // place's line in the shared list, because the checks below read the star from it.
        QStringList changed;
    };
    const Case cases[] = {
        {"paid", false, "fi-hel", {"sharedList", "sharedRow-fi-hel"}},
        // The free place shows twice; its country now comes first, so the one that came first
        // before no longer starts the card.
        {"free", true, "gb-lon-paid", {"freeRow-gb-lon-paid", "sharedRow-fi-hel", "sharedRow-gb-lon-paid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = AppModel::preview();
        if (c.free)
            model->simulateFreeTier(true, 0.1);
        // Starts without favourites, so the first toggle adds the star and the second takes it
        // away.
        model->preferences().setFavouriteLocations({});
        LocationsScreen screen(*model);
        ASSERT_TRUE(keys(screen).contains(c.changed.last())) << text(keys(screen));
        // The snapshot is taken before the toggle and compared after drain(), since the star goes
        // into the preferences first and reaches the lines a turn later.
        const auto before = byKey(screen);
        RowSignals rows(screen.rows());
        screen.toggleFavourite(c.code);
        drain();
        EXPECT_TRUE(model->preferences().favouriteLocations().contains(c.code));
        EXPECT_EQ(text(differing(before, byKey(screen))), text(c.changed));
        // Layout changes are left out of the sum, because in the free case starring a place moves
        // its country to the front.
        EXPECT_EQ(rows.reset.count() + rows.inserted.count() + rows.removed.count(), 0);
        for (const QList<QVariant>& change : rows.changed) {
            // One signal may cover several rows, so each row in the range is checked; a range
            // drawn too wide would include a line that didn't change.
            const int first = change.at(0).value<QModelIndex>().row();
            const int last = change.at(1).value<QModelIndex>().row();
            for (int row = first; row <= last; ++row)
                EXPECT_TRUE(c.changed.contains(screen.rows()->at(row).key))
                    << screen.rows()->at(row).key.toStdString() << " in " << first << "-" << last << " of "
                    << text(keys(screen));
        }
        EXPECT_EQ(item(screen, c.changed.last()).place.favourite, true);
        screen.toggleFavourite(c.code);
        drain();
        EXPECT_EQ(item(screen, c.changed.last()).place.favourite, false);
    }
}

TEST(LocationsScreenTest, TheFreeTierListsTheFreePlacesAndLocksTheOthers) {
    auto model = AppModel::preview();
    model->simulateFreeTier(true, 0.2);
    // Without dedicated IPs their section is gone and the page begins with the smart location.
    model->setDedicatedIPs({});
    LocationsScreen screen(*model);
    EXPECT_EQ(screen.searchPrompt(), "Search countries or cities");
    QStringList lines = keys(screen);
    EXPECT_EQ(text(lines.mid(0, 4)), text({"smartLocation", "planChips", "freeLocations", "fastestFreeRow"}));
    EXPECT_TRUE(lines.contains("allLocationsList"));
    int locked = 0;
    for (const LocationsItem& line : screen.rows()->items()) {
        // Only places in the shared list are compared; captions, chips and the other kinds of
        // place are passed over.
        if (line.kind != LocationsItem::Kind::place || line.place.kind != LocationsPlace::Kind::shared)
            continue;
        EXPECT_EQ(line.place.locked, model->isLocked(line.place.target)) << line.key.toStdString();
        EXPECT_EQ(line.place.action, line.place.locked ? "Paid Plans" : "Connect") << line.key.toStdString();
        // Adds one for a locked place and nothing for an open one. The total is checked after the
        // loop, as the comparisons would also pass if no place were locked.
        locked += line.place.locked;
    }
    EXPECT_GT(locked, 0);

    struct Case {
        LocationFilter filter;
        bool smart, free, all;
    };
    // The free filter keeps the smart location and the free places, the paid one leaves just the
    // full list, and "all" shows the three together.
    for (const Case& c :
         {Case{LocationFilter::free, true, true, false}, Case{LocationFilter::paid, false, false, true},
          Case{LocationFilter::all, true, true, true}}) {
        screen.setPlanFilter(c.filter);
        lines = keys(screen);
        SCOPED_TRACE(text(lines));
        EXPECT_EQ(lines.contains("smartLocation"), c.smart);
        EXPECT_EQ(lines.contains("freeLocations"), c.free);
        EXPECT_EQ(lines.contains("allLocationsList"), c.all);
        // The chips are there under each filter, since they are the way back to the others, and
        // they carry the filter in use.
        EXPECT_EQ(item(screen, "planChips").planFilter, c.filter);
    }

    screen.setSearch(QStringLiteral("a"));
    lines = keys(screen);
    // A search puts one list of results in place of the sections, and the plan chips go with them.
    EXPECT_EQ(lines.first(), "resultsList");
    EXPECT_FALSE(lines.contains("planChips"));

    // No free place to offer: the section says so.
    model->setFetchedLocations({});
    screen.setSearch(QString());
    EXPECT_EQ(item(screen, "freeLocations-empty").text,
              "No free location is available right now. Try again in a few minutes.");
    // With no locations there is nothing to search, so the field is hidden.
    EXPECT_FALSE(screen.showsSearch());
}

// A pick connects to an open place; a locked one answers with the plans; one in use, one that
// can't carry traffic or a line that is gone does nothing.
TEST(LocationsScreenTest, APickConnectsOrAnswersWithThePlans) {
    auto model = AppModel::preview();
    model->simulateFreeTier(true, 0.1);
    LocationsScreen screen(*model);
    // A copy to compare with, as a pick of a locked place must leave the target untouched.
    const ConnectTarget before = *model->target();
    QString locked;
    QString open;
    // Goes through all shared places and keeps the last locked and the last open key; the
    // condition chooses which of the two strings is written.
    for (const LocationsItem& line : screen.rows()->items())
        if (line.kind == LocationsItem::Kind::place && line.place.kind == LocationsPlace::Kind::shared)
            (line.place.locked ? locked : open) = line.key;
    ASSERT_FALSE(locked.isEmpty());
    ASSERT_FALSE(open.isEmpty());
    EXPECT_EQ(screen.pick(locked), PlacePick::plans);
    EXPECT_EQ(model->target(), before);
    // Two keys that lead to no place: one that isn't in the list, and one whose line is there but
    // holds chips.
    EXPECT_EQ(screen.pick(QStringLiteral("sharedRow-gone")), PlacePick::nothing);
    EXPECT_EQ(screen.pick(QStringLiteral("planChips")), PlacePick::nothing);

    EXPECT_EQ(screen.pick(open), PlacePick::connecting);
    // Both the target and the connection state have changed when pick() returns, without a turn of
    // the event loop.
    EXPECT_EQ(model->target(), item(screen, open).place.target);
    EXPECT_TRUE(model->connectionState().isActive());
    // The attempt has to end before the state is set by hand, so that none of it is still running
    // when the place is made the connected one.
    ASSERT_TRUE(connectSettled(*model));
    model->setMachine(ConnectionMachine(ConnectionState::connected(PreviewData::now()), PreviewData::now()));
    drain();
    EXPECT_TRUE(item(screen, open).place.active);
    EXPECT_EQ(screen.pick(open), PlacePick::nothing) << "a place in use is not picked again";

    auto paid = AppModel::preview();
    QList<DedicatedIP> ips = paid->dedicatedIPs();
    // The status is set on a copy and takes effect with setDedicatedIPs(), before the screen is
    // made, so its first lines already include it.
    ips[0].status = DedicatedIP::Status::quarantined;
    paid->setDedicatedIPs(ips);
    LocationsScreen dedicated(*paid);
    const QString key = QStringLiteral("dedicatedRow-") + ips[0].id;
    // The line is still listed, but its action is off. The pick has to respect that by itself: it
    // answers nothing, keeps the target and starts no connection.
    EXPECT_FALSE(item(dedicated, key).place.actionEnabled);
    const auto target = paid->target();
    EXPECT_EQ(dedicated.pick(key), PlacePick::nothing);
    EXPECT_EQ(paid->target(), target);
    EXPECT_FALSE(paid->connectionState().isActive());
}
