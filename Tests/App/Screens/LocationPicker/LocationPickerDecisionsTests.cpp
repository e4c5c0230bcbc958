/*
 * Checks the functions that decide what the location picker lists, in which order and with which
 * words. Each test starts from a fresh preview model, changes its preferences, addresses or
 * locations, and calls the functions directly, so no screen or event loop is involved.
 */
#include "Screens/LocationPicker/LocationPickerDecisions.h"

#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Keeps the order of the list, so comparing the result checks the sorting as well as the matching.
QStringList ids(const QList<DedicatedIP>& ips) {
    QStringList out;
    for (const DedicatedIP& ip : ips)
        out.append(ip.id);
    return out;
}

QStringList codes(const QList<Location>& locations) {
    QStringList out;
    for (const Location& location : locations)
        out.append(location.code);
    return out;
}

} // namespace

TEST(LocationPickerDecisionsTest, DedicatedRowsMatchAddressPlaceOrOwnerPinnedFirst) {
    auto model = AppModel::preview();
    model->preferences().setPinnedDedicatedIPs({QStringLiteral("d3"), QStringLiteral("d5")});
    // This is a copy; the new status reaches the model with setDedicatedIPs(). The second address
    // is set to provisioning, and d2 is missing from all the expected lists below.
    auto ips = model->dedicatedIPs();
    ips[1].status = DedicatedIP::Status::provisioning;
    model->setDedicatedIPs(ips);
    struct Case {
        QString search;
        QStringList ids;
    };
    // The pinned d3 and d5 come ahead of d1 and d4. A search keeps that rule: "FALK" gives d5
    // before d4.
    const QList<Case> cases = {
        {"", {"d3", "d5", "d1", "d4"}}, {"FALK", {"d5", "d4"}}, {"203.0.113.52", {"d3"}},
        {"studio", {"d3", "d4"}},       {"nowhere", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(pickerDedicatedIPs(*model, c.search)), c.ids) << c.search.toStdString();
}

TEST(LocationPickerDecisionsTest, SharedLocationsUnlockedThenFavouritesThenName) {
    auto model = AppModel::preview();
    model->preferences().setFavouriteLocations({QStringLiteral("us-nyc")});
    EXPECT_EQ(codes(pickerSharedLocations(*model, "")),
              (QStringList{"us-nyc", "de-fsn", "fi-hel", "gb-lon-paid", "us-va"}));
    // The "s" after the space matters: London's country also begins with "United", and gb-lon-paid
    // must not be found.
    EXPECT_EQ(codes(pickerSharedLocations(*model, "united s")), (QStringList{"us-nyc", "us-va"}));
    model->simulateFreeTier(true, 0.1);
    const QStringList free = codes(pickerSharedLocations(*model, ""));
    // first() and last() need a list that isn't empty. The two ends are enough to show the
    // grouping, as open places come before locked ones.
    ASSERT_FALSE(free.isEmpty());
    EXPECT_FALSE(model->isLocked(*model->location(free.first())));
    EXPECT_TRUE(model->isLocked(*model->location(free.last())));
}

TEST(LocationPickerDecisionsTest, EmptyTexts) {
    auto model = AppModel::preview();
    // An empty picker has three explanations: the search finds nothing, there are locations but
    // none is available, or no locations have been loaded. The steps below go through them in that
    // order.
    EXPECT_EQ(pickerEmptyText(*model, "zz"), "Nothing matches “zz”.");
    auto locations = model->fetchedLocations();
    for (Location& location : locations)
        location.capacity = Location::Capacity::unavailable;
    model->setFetchedLocations(locations);
    EXPECT_EQ(pickerEmptyText(*model, ""),
              "None of CorvaneVPN's locations can take connections right now. Try again in a few minutes.");
    model->setFetchedLocations({});
    EXPECT_EQ(pickerEmptyText(*model, ""), "No locations yet. They load from CorvaneVPN when you're online; "
                                           "they'll appear here once they arrive.");
}

TEST(LocationPickerDecisionsTest, RowsOfEachKind) {
    auto model = AppModel::preview();
    const PickRowContent dedicated = pickRow(*model, model->dedicatedIPs().first());
    EXPECT_EQ(dedicated.title, "London, GB");
    EXPECT_EQ(dedicated.detail, "Personal");
    EXPECT_EQ(dedicated.trailing, "203.0.113.24");
    EXPECT_TRUE(dedicated.selected);
    // The second address belongs to a team, so its detail is the team's name where the first one
    // says "Personal".
    EXPECT_EQ(pickRow(*model, model->dedicatedIPs()[1]).detail, PreviewData::team().name);
    // A copy, so the changes below stay out of the model. The limited flag replaces "On request",
    // and it is cleared again so that "Starting…" can come from the capacity alone.
    Location limited = *model->location(QStringLiteral("fi-hel"));
    EXPECT_EQ(pickerCapacityText(limited), "On request");
    limited.limitedCapacity = true;
    EXPECT_EQ(pickerCapacityText(limited), "Limited capacity");
    limited.limitedCapacity = false;
    limited.capacity = Location::Capacity::starting;
    EXPECT_EQ(pickerCapacityText(limited), "Starting…");
    // The first dedicated IP is the selected target here, so the smart row must not be marked as
    // well.
    EXPECT_FALSE(smartPickRow(*model).selected);
}
