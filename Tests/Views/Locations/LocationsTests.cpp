#include "../Support/ServiceModel.h"
#include "../Support/Settle.h"
#include "Gallery.h"
#include "ViewTestSupport.h"
#include "Views/Sheets/WindowSheets.h"

#include "Views/Locations/LocationRows.h"
#include "Views/Locations/LocationsDecisions.h"
#include "Views/Locations/LocationsPage.h"
#include "Views/Locations/PlacePieces.h"

#include "Billing/MacSheets.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"

#include "Kit/Compose/Reveal.h"
#include "Kit/Controls/Button.h"
#include "Kit/Disclosure/Chevron.h"
#include "Kit/Look/Environment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace corvane;
using corvane::test::galleryShot;
using corvane::test::ServiceModel;
using corvane::test::ViewTest;

namespace {

using LocationsTest = test::ViewTest;

using test::settle;

QStringList ids(const QList<DedicatedIP>& ips) {
    QStringList out;
    for (const DedicatedIP& ip : ips)
        out.append(ip.id);
    return out;
}

DedicatedIP teamIP(const QString& id, const QString& team) {
    DedicatedIP ip;
    ip.id = id;
    ip.status = DedicatedIP::Status::active;
    ip.address = QStringLiteral("192.0.2.1");
    ip.owner = DedicatedIP::Owner::team(id, team);
    return ip;
}

DedicatedIP personalIP(const QString& id) {
    DedicatedIP ip = teamIP(id, {});
    ip.owner = DedicatedIP::Owner::user(QStringLiteral("u"), QStringLiteral("Me"));
    return ip;
}

} // namespace

TEST_F(LocationsTest, OwnerChipsCountAndSortTeamsByPlainOrder) {
    const QList<DedicatedIP> ips = {teamIP("a", "beta"), teamIP("b", "Alpha"), teamIP("c", "Alpha"),
                                    personalIP("d")};
    const QList<OwnerChip> chips = ownerChips(ips, OwnerFilter::team("Alpha"));
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips[0], (OwnerChip{"All 4", false, OwnerFilter::all()}));
    EXPECT_EQ(chips[1], (OwnerChip{"Personal 1", false, OwnerFilter::personal()}));
    EXPECT_EQ(chips[2], (OwnerChip{"Alpha 2", true, OwnerFilter::team("Alpha")}));
    EXPECT_EQ(chips[3], (OwnerChip{"beta 1", false, OwnerFilter::team("beta")}));
    for (const OwnerChip& chip : ownerChips(ips, OwnerFilter::team("gone")))
        EXPECT_FALSE(chip.selected);
    EXPECT_EQ(ownerChips({teamIP("a", "T")}, OwnerFilter::all())[1].label, "Personal 0");
}

TEST_F(LocationsTest, SummariesAndTexts) {
    EXPECT_EQ(healthSummary({}), "All healthy");
    auto model = AppModel::preview();
    EXPECT_EQ(healthSummary(model->dedicatedIPs()), "1 needs attention");
    auto ips = model->dedicatedIPs();
    ips[0].checks = PreviewData::checks(true);
    EXPECT_EQ(healthSummary(ips), "2 need attention");

    EXPECT_EQ(sharedSummary(*model), "5 locations · 1 favourite");
    QList<Location> one = {model->fetchedLocations().first()};
    model->setFetchedLocations(one);
    model->preferences().setFavouriteLocations({});
    EXPECT_EQ(sharedSummary(*model), "1 location");
    model->setFetchedLocations({});
    EXPECT_EQ(sharedSummary(*model), std::nullopt);
    EXPECT_EQ(sharedEmptyText(*model, "", false), "No locations yet. They load from CorvaneVPN when you're "
                                                  "online; they'll appear here once they arrive.");
}

TEST_F(LocationsTest, TheListPutsOpenBeforeLockedThenFavouritesThenNames) {
    auto model = AppModel::preview();
    const auto place = [](const char* code, const char* city, const char* country, bool free) {
        Location l;
        l.code = QString::fromLatin1(code);
        l.city = QString::fromLatin1(city);
        l.country = QString::fromLatin1(country);
        l.countryCode = l.code.left(2).toUpper();
        l.capacity = Location::Capacity::ready;
        l.freeTier = free;
        return l;
    };
    // Given out of order; names compare as plain strings, so "Zurich" before "amsterdam".
    const QList<Location> places = {
        place("nl-ams", "amsterdam", "Netherlands", true), place("ch-zrh", "Zurich", "Switzerland", true),
        place("de-ber", "Berlin", "Germany", false), place("at-vie", "Vienna", "Austria", false),
        place("fr-par", "Paris", "France", true)};
    const auto codes = [&](const QString& search) {
        QStringList out;
        for (const Location& location : matchingLocations(*model, search))
            out.append(location.code);
        return out;
    };
    struct Case {
        bool free;
        QSet<QString> favourites;
        QStringList order;
    };
    const Case cases[] = {
        {false, {}, {"de-ber", "fr-par", "at-vie", "ch-zrh", "nl-ams"}},
        {false, {"nl-ams", "at-vie"}, {"at-vie", "nl-ams", "de-ber", "fr-par", "ch-zrh"}},
        {true, {}, {"fr-par", "ch-zrh", "nl-ams", "de-ber", "at-vie"}},
        {true, {"at-vie", "nl-ams"}, {"nl-ams", "fr-par", "ch-zrh", "at-vie", "de-ber"}},
    };
    for (const Case& c : cases) {
        // The free tier's simulation brings its own places; these replace them.
        if (c.free)
            model->simulateFreeTier(true, 0.1);
        model->setFetchedLocations(places);
        model->preferences().setFavouriteLocations(c.favourites);
        EXPECT_EQ(codes(QString()), c.order) << c.free << " " << c.favourites.size();
    }
    EXPECT_EQ(codes(QStringLiteral("a")), (QStringList{"nl-ams", "fr-par", "ch-zrh", "at-vie", "de-ber"}))
        << "a search keeps the order";
}

TEST_F(LocationsTest, HeaderSubtitleFollowsTargetAndState) {
    auto model = AppModel::preview();
    EXPECT_EQ(locationsHeaderSubtitle(*model), "Not connected. Next: London, United Kingdom.");
    model->setMachine(ConnectionMachine(ConnectionState::connecting(), PreviewData::now()));
    EXPECT_EQ(locationsHeaderSubtitle(*model), "Connected to London, United Kingdom.");
    model->setTarget(std::nullopt);
    EXPECT_EQ(locationsHeaderSubtitle(*model), "Pick one to connect through.");
    model->setFetchedLocations({});
    model->setDedicatedIPs({});
    EXPECT_EQ(locationsHeaderSubtitle(*model), "Where CorvaneVPN can connect you from.");
}

TEST_F(LocationsTest, DedicatedListFiltersSearchesAndPutsTheOneInUseFirst) {
    auto model = AppModel::preview(ConnectionState::connected(PreviewData::now()));
    model->setTarget(ConnectTarget::dedicatedIP("d3", "gb-lon-paid"));
    EXPECT_EQ(ids(visibleDedicatedIPs(*model, OwnerFilter::all(), "")),
              (QStringList{"d3", "d4", "d1", "d2", "d5"}));
    EXPECT_EQ(ids(visibleDedicatedIPs(*model, OwnerFilter::personal(), "")), (QStringList{"d1", "d5"}));
    EXPECT_EQ(ids(visibleDedicatedIPs(*model, OwnerFilter::team(PreviewData::team().name), "germ")),
              (QStringList{"d4"}));
    EXPECT_EQ(ids(visibleDedicatedIPs(*model, OwnerFilter::all(), " ")).size(), 5);
    model->setMachine(
        ConnectionMachine(ConnectionState::failed(FailureReason::noNetwork), PreviewData::now()));
    EXPECT_EQ(ids(visibleDedicatedIPs(*model, OwnerFilter::all(), "")).first(), "d4");
}

TEST_F(LocationsTest, RowTextsAndTheDedicatedConnectButton) {
    auto model = AppModel::preview();
    DedicatedIP ip = model->dedicatedIPs()[1];
    EXPECT_EQ(dedicatedOwnerLine(ip), " · Holt Studio · 2 members");
    ip.members = {ip.members.first()};
    EXPECT_EQ(dedicatedOwnerLine(ip), " · Holt Studio · 1 member");
    ip.members.clear();
    EXPECT_EQ(dedicatedOwnerLine(ip), " · Holt Studio · 0 members");
    EXPECT_EQ(dedicatedOwnerLine(model->dedicatedIPs()[0]), " · You · Only you");

    ip.locationCode = QStringLiteral("zz-nowhere");
    EXPECT_EQ(dedicatedRowTitle(*model, ip), "zz-nowhere");
    ip.status = DedicatedIP::Status::provisioning;
    ip.address.clear();
    ip.checks = PreviewData::checks(true);
    EXPECT_EQ(dedicatedRowPill(ip), (StatusPillContent{"Setting up…", StatusTone::neutral}));
    ip.status = DedicatedIP::Status::quarantined;
    ip.address = QStringLiteral("192.0.2.9");
    EXPECT_EQ(dedicatedRowPill(ip), (StatusPillContent{"Unavailable", StatusTone::amber}));
    // An address that can't carry traffic never gets a working "Connect".
    EXPECT_FALSE(dedicatedConnectEnabled(*model, ip));
    EXPECT_TRUE(dedicatedConnectEnabled(*model, model->dedicatedIPs()[0]));
    QWidget* row = dedicatedRow(*model, ip);
    auto* button = row->findChild<CorvaneVPNButton*>("connect-" + ip.id);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    delete row;

    Location location = model->fetchedLocations().first();
    location.limitedCapacity = true;
    EXPECT_EQ(capacityLine(location), "Shared IPs · limited capacity");
    location.limitedCapacity = false;
    location.capacity = Location::Capacity::unavailable;
    EXPECT_EQ(capacityLine(location), "Shared IPs · no server running");
    EXPECT_EQ(favouriteLabel(location, true), "Remove London, United Kingdom from favourites");
}

TEST_F(LocationsTest, CountryBadgeNamesTheChosenCity) {
    auto model = AppModel::preview();
    const auto groups = LocationGroup::grouped(model->fetchedLocations(), {});
    LocationGroup us;
    for (const LocationGroup& group : groups)
        if (group.countryCode == "US")
            us = group;
    EXPECT_EQ(countryBadgeText(us, *model), std::nullopt);
    model->setTarget(ConnectTarget::location("us-va"));
    EXPECT_EQ(countryBadgeText(us, *model), "Selected Virginia");
    model->setMachine(ConnectionMachine(ConnectionState::reconnecting(), PreviewData::now()));
    EXPECT_EQ(countryBadgeText(us, *model), "Connecting to Virginia");
    model->setMachine(ConnectionMachine(ConnectionState::connected(PreviewData::now()), PreviewData::now()));
    EXPECT_EQ(countryBadgeText(us, *model), "Currently using Virginia");
    model->setTarget(ConnectTarget::smart());
    EXPECT_EQ(countryBadgeText(us, *model), std::nullopt);
}

TEST_F(LocationsTest, ClickingThroughThePage) {
    ServiceModel service;
    service.prepareConnecting();
    AppModel* model = service.model.get();
    LocationsPage page(*model);
    page.resize(760, 1400);
    settle();
    // Open the United States and connect to New York.
    auto* header = page.findChild<QAbstractButton*>("groupHeader-US");
    ASSERT_NE(header, nullptr);
    header->click();
    settle();
    auto* connect = page.findChild<QAbstractButton*>("connect-us-nyc");
    ASSERT_NE(connect, nullptr);
    connect->click();
    settle();
    EXPECT_EQ(model->target(), ConnectTarget::location("us-nyc"));
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Connecting>());
    ASSERT_TRUE(ServiceModel::eventually([&] { return service.tunnelStarted(); }));
    ASSERT_EQ(service.configRequests().size(), 1);
    EXPECT_EQ(service.configRequests().first().json().object().value("locationCode").toString(), "us-nyc");

    auto* star = page.findChild<QAbstractButton*>("favourite-fi-hel");
    ASSERT_NE(star, nullptr);
    star->click();
    settle();
    EXPECT_TRUE(model->preferences().favouriteLocations().contains("fi-hel"));

    page.setSearch(QStringLiteral("falk"));
    settle();
    EXPECT_NE(page.findChild<QWidget*>("dedicatedRow-d4"), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>("dedicatedRow-d1"), nullptr);
}

// Each key and each model change makes the lists again; the field the person types in stays, with
// its focus and caret.
TEST_F(LocationsTest, TheSearchFieldKeepsFocusAndCaretThroughRebuilds) {
    auto model = AppModel::preview();
    LocationsPage page(*model);
    page.resize(760, 1400);
    page.show();
    QApplication::setActiveWindow(&page);
    settle();
    const QPointer<QLineEdit> field = page.searchField()->lineEdit();
    ASSERT_TRUE(page.searchField()->isVisible());
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, QStringLiteral("hel"));
    settle();
    ASSERT_FALSE(field.isNull()) << "typing remade the field";
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "hel");
    EXPECT_NE(page.findChild<QAbstractButton*>("connect-fi-hel"), nullptr) << "the results follow the search";
    EXPECT_EQ(page.findChild<QAbstractButton*>("connect-us-nyc"), nullptr);

    field->setCursorPosition(1);
    model->preferences().setFavouriteLocations({QStringLiteral("fi-hel")});
    model->setTarget(ConnectTarget::location(QStringLiteral("us-nyc")));
    settle();
    ASSERT_FALSE(field.isNull()) << "a model change remade the field";
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 1);
    QTest::keyClick(field, Qt::Key_X);
    settle();
    EXPECT_EQ(field->text(), "hxel");

    // A search set from outside shows in the field.
    page.setSearch(QString());
    settle();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_NE(page.findChild<QAbstractButton*>("groupHeader-US"), nullptr);
}

TEST_F(LocationsTest, ACountryOpensAndClosesInPlaceWithItsEaseOut) {
    using namespace std::chrono_literals;
    auto model = AppModel::preview();
    LocationsPage page(*model);
    page.resize(760, 1400);
    page.show();
    settle();
    QPointer<SharedGroupRows> group = page.findChild<SharedGroupRows*>("group-US");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->cities(), nullptr);
    EXPECT_FALSE(group->isOpen());
    EXPECT_EQ(page.findChild<QAbstractButton*>("connect-us-nyc"), nullptr) << "cities are made when shown";

    test::ManualAnimationClock clock;
    page.findChild<QAbstractButton*>("groupHeader-US")->click();
    settle();
    ASSERT_FALSE(group.isNull()) << "the page was rebuilt instead of opening the group";
    EXPECT_TRUE(group->isOpen());
    EXPECT_NE(page.findChild<QAbstractButton*>("connect-us-nyc"), nullptr);
    auto* chevron = group->findChild<Chevron*>();
    ASSERT_NE(chevron, nullptr);
    clock.advance(75ms);
    // An ease-out is past the middle at half its time; rows and chevron move together.
    EXPECT_GT(group->cities()->openAmount(), 0.5);
    EXPECT_LT(group->cities()->openAmount(), 1);
    EXPECT_GT(chevron->rotation(), 90);
    EXPECT_LT(chevron->rotation(), 180);
    clock.advance(100ms);
    EXPECT_EQ(group->cities()->openAmount(), 1);
    EXPECT_EQ(chevron->rotation(), 180);

    page.findChild<QAbstractButton*>("groupHeader-US")->click();
    settle();
    ASSERT_FALSE(group.isNull());
    clock.advance(75ms);
    EXPECT_GT(group->cities()->openAmount(), 0);
    EXPECT_LT(group->cities()->openAmount(), 0.5);
    clock.advance(100ms);
    EXPECT_EQ(group->cities()->openAmount(), 0);
    EXPECT_FALSE(group->cities()->isVisible());

    // The page remembers it across a rebuild of its own.
    page.findChild<QAbstractButton*>("groupHeader-US")->click();
    clock.advance(200ms);
    model->preferences().setFavouriteLocations({QStringLiteral("fi-hel")});
    settle();
    EXPECT_TRUE(group.isNull());
    ASSERT_NE(page.findChild<SharedGroupRows*>("group-US"), nullptr);
    EXPECT_TRUE(page.findChild<SharedGroupRows*>("group-US")->isOpen());
}

TEST_F(LocationsTest, LockedLocationOpensThePlans) {
    auto model = AppModel::preview();
    model->simulateFreeTier(true, 0.2);
    LocationsPage page(*model);
    settle();
    page.findChild<QAbstractButton*>("groupHeader-US")->click();
    settle();
    QAbstractButton* locked = nullptr;
    for (const Location& location : model->connectableLocations())
        if (model->isLocked(location))
            locked = page.findChild<QAbstractButton*>("connect-" + location.code);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->text(), "Paid Plans");
    const auto before = model->target();
    locked->click();
    EXPECT_EQ(windowSheets(&page).current(), MacSheet::plans());
    EXPECT_EQ(model->target(), before);
}

TEST_F(LocationsTest, Gallery) {
    auto shoot = [](const QString& name, AppModel& model, std::function<void(LocationsPage&)> prepare = {}) {
        LocationsPage page(model);
        EnvironmentValues::setFixedNow(&page, PreviewData::now());
        if (prepare)
            prepare(page);
        settle();
        galleryShot(QStringLiteral("locations-") + name, &page, QSize(760, 1500));
    };
    {
        auto model = AppModel::preview(ConnectionState::connected(PreviewData::now()));
        model->setTarget(ConnectTarget::location("us-va"));
        shoot("paid", *model, [](LocationsPage& page) {
            if (auto* header = page.findChild<QAbstractButton*>("groupHeader-US"))
                header->click();
        });
        shoot("search", *model, [](LocationsPage& page) { page.setSearch(QStringLiteral("lon")); });
    }
    {
        auto model = AppModel::preview();
        model->simulateFreeTier(true, 0.2);
        model->setDedicatedIPs({});
        shoot("free", *model);
    }
    {
        auto model = AppModel::preview();
        model->setFetchedLocations({});
        model->setDedicatedIPs({});
        shoot("empty", *model);
    }
}
