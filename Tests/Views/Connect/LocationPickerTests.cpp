#include "../Support/Settle.h"
#include "ViewTestSupport.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Connect/LocationPicker.h"
#include "Views/Connect/LocationPickerDecisions.h"

#include "Billing/MacSheets.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"
#include "Probing/LatencyProbing.h"
#include "SmartLocation/SmartLocationModel.h"

#include "Kit/SmartLocation/SmartLocationViews.h"

#include "AwaitTask.h"

#include <QCoreApplication>
#include <QTest>

using namespace corvane;
using corvane::test::ViewTest;

namespace {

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

using LocationPickerTest = test::ViewTest;

} // namespace

TEST_F(LocationPickerTest, DedicatedRowsMatchAddressPlaceOrOwnerPinnedFirst) {
    auto model = AppModel::preview();
    model->preferences().setPinnedDedicatedIPs({QStringLiteral("d3"), QStringLiteral("d5")});
    auto ips = model->dedicatedIPs();
    ips[1].status = DedicatedIP::Status::provisioning;
    model->setDedicatedIPs(ips);
    struct Case {
        QString search;
        QStringList ids;
    };
    const QList<Case> cases = {
        {"", {"d3", "d5", "d1", "d4"}}, {"FALK", {"d5", "d4"}}, {"203.0.113.52", {"d3"}},
        {"studio", {"d3", "d4"}},       {"nowhere", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(pickerDedicatedIPs(*model, c.search)), c.ids) << c.search.toStdString();
}

TEST_F(LocationPickerTest, SharedLocationsUnlockedThenFavouritesThenName) {
    auto model = AppModel::preview();
    model->preferences().setFavouriteLocations({QStringLiteral("us-nyc")});
    EXPECT_EQ(codes(pickerSharedLocations(*model, "")),
              (QStringList{"us-nyc", "de-fsn", "fi-hel", "gb-lon-paid", "us-va"}));
    EXPECT_EQ(codes(pickerSharedLocations(*model, "united s")), (QStringList{"us-nyc", "us-va"}));
    model->simulateFreeTier(true, 0.1);
    const QStringList free = codes(pickerSharedLocations(*model, ""));
    ASSERT_FALSE(free.isEmpty());
    EXPECT_FALSE(model->isLocked(*model->location(free.first())));
    EXPECT_TRUE(model->isLocked(*model->location(free.last())));
}

TEST_F(LocationPickerTest, EmptyTexts) {
    auto model = AppModel::preview();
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

TEST_F(LocationPickerTest, RowsOfEachKind) {
    auto model = AppModel::preview();
    const PickRowContent dedicated = pickRow(*model, model->dedicatedIPs().first());
    EXPECT_EQ(dedicated.title, "London, GB");
    EXPECT_EQ(dedicated.detail, "Personal");
    EXPECT_EQ(dedicated.trailing, "203.0.113.24");
    EXPECT_TRUE(dedicated.selected);
    EXPECT_EQ(pickRow(*model, model->dedicatedIPs()[1]).detail, PreviewData::team().name);
    Location limited = *model->location(QStringLiteral("fi-hel"));
    EXPECT_EQ(pickerCapacityText(limited), "On request");
    limited.limitedCapacity = true;
    EXPECT_EQ(pickerCapacityText(limited), "Limited capacity");
    limited.limitedCapacity = false;
    limited.capacity = Location::Capacity::starting;
    EXPECT_EQ(pickerCapacityText(limited), "Starting…");
    EXPECT_FALSE(smartPickRow(*model).selected);
}

TEST_F(LocationPickerTest, LockedPickOpensPlansAndKeepsTheTarget) {
    auto model = AppModel::preview();
    model->simulateFreeTier(true, 0.1);
    const ConnectTarget before = *model->target();
    int closes = 0;
    LocationPicker picker(*model, [&] { ++closes; });
    const QString locked = pickerSharedLocations(*model, "").last().code;
    picker.pick(ConnectTarget::location(locked));
    EXPECT_EQ(model->target(), before);
    EXPECT_EQ(windowSheets(&picker).current(), MacSheet::plans());
    EXPECT_EQ(closes, 1);
}

TEST_F(LocationPickerTest, SearchOpensCountriesAndHidesTheSmartRow) {
    auto model = AppModel::preview();
    LocationPicker picker(*model, [] {});
    EXPECT_NE(picker.findChild<QWidget*>("pickerSmart"), nullptr);
    EXPECT_EQ(picker.findChild<QWidget*>("pickerLocation-us-va"), nullptr);
    picker.toggleCountry(QStringLiteral("US"));
    QCoreApplication::processEvents();
    EXPECT_NE(picker.findChild<QWidget*>("pickerLocation-us-va"), nullptr);
    picker.toggleCountry(QStringLiteral("US"));
    picker.setSearch(QStringLiteral("united s"));
    EXPECT_EQ(picker.findChild<QWidget*>("pickerSmart"), nullptr);
    EXPECT_NE(picker.findChild<QWidget*>("pickerLocation-us-nyc"), nullptr);
    EXPECT_FALSE(picker.findChild<QWidget*>("pickerCountry-US")->isEnabled());
}

namespace {

// Answers every probe with the round trips it was given, per location code.
class FixedProber final : public LatencyProbing {
public:
    QHash<QString, double> ms;
    QCoro::Task<ProbeResults> probe(QList<ProbeTarget> targets, std::optional<PhysicalNetwork>) override {
        ProbeResults results;
        for (const ProbeTarget& target : targets) {
            ProbeResult result;
            if (ms.contains(target.code))
                result.repliesMs = {ms.value(target.code)};
            results.insert(target.code, result);
        }
        co_return results;
    }
};

} // namespace

TEST_F(LocationPickerTest, AnOpenPickerFollowsTheLatenciesAndTheSmartChoiceInPlace) {
    auto model = AppModel::preview();
    model->preferences().setFavouriteLocations({QStringLiteral("de-fsn")});
    LocationPicker picker(*model, [] {});
    auto* smart = picker.findChild<PickRow*>("pickerSmart");
    auto* row = picker.findChild<PickRow*>("pickerLocation-de-fsn");
    ASSERT_NE(smart, nullptr);
    ASSERT_NE(row, nullptr);
    auto* latency = row->findChild<LatencyText*>();
    ASSERT_NE(latency, nullptr);
    EXPECT_FALSE(latency->presentation().visible);

    auto prober = std::make_shared<FixedProber>();
    prober->ms = {{QStringLiteral("de-fsn"), 23}};
    model->smartLocation().setProber(prober);
    const Location fsn = *model->location(QStringLiteral("de-fsn"));
    test::await(model->smartLocation().probe({fsn}, std::nullopt, QStringLiteral("test")));
    model->smartLocation().recordChoice(fsn, 23, 1, false);
    QCoreApplication::processEvents();

    // The same rows, redrawn: nothing was rebuilt under the person's pointer.
    EXPECT_EQ(picker.findChild<PickRow*>("pickerLocation-de-fsn"), row);
    EXPECT_EQ(latency->presentation().text, QStringLiteral("23 ms"));
    EXPECT_EQ(smart->content().detail, model->smartLocation().subtitle());
    EXPECT_TRUE(smart->content().detail.contains(fsn.country)) << smart->content().detail.toStdString();
}
