/*
 * Checks the locations page on two levels: plain functions that turn a preview AppModel into
 * texts, filters and orders, and the painted page itself, clicked and typed into. The page tests
 * show a LocationsPage at a fixed size, let it settle, act through the rectangles it reports,
 * settle again and then read the model or the rows. Rows are found by string keys such as
 * "sharedRow-us-nyc", and an empty rectangle stands for a row that isn't on show. The model
 * outlives the page in these tests, so it is made first. One test runs on a service model instead,
 * to follow a click as far as the tunnel's start.
 */
#include "../Support/PaintedAgain.h"
#include "../Support/ServiceModel.h"
#include "../Support/Settle.h"
#include "Gallery.h"
#include "ViewTestSupport.h"
#include "Views/Sheets/WindowSheets.h"
#include "WidgetCensus.h"

#include "Screens/Locations/LocationsDecisions.h"
#include "Screens/Locations/LocationsItems.h"
#include "Views/Locations/LocationsPage.h"
#include "Views/Locations/PlaceListView.h"
#include "Views/Locations/PlacePieces.h"

#include "Billing/MacSheets.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"

#include "TunnelCommandsSettled.h"

#include "Kit/Look/Environment.h"

#include <QAccessible>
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

// A click where a person would click: on a line, or on one of its buttons.
void clickRow(LocationsPage& page, const QString& key) {
    // The rectangle is in the coordinates of the list's viewport, where the click is sent. A
    // failed ASSERT returns from this helper alone; the test that called it goes on, so later
    // checks may fail as a consequence.
    const QRect rect = page.rowRect(key);
    ASSERT_FALSE(rect.isEmpty()) << "no line " << key.toStdString();
    // The point is counted from the bottom left: a row with its top at 100 and a height of 60 has
    // its bottom at 159 and is clicked at y 139. A row under 20 pixels high would be clicked above
    // its own top.
    QTest::mouseClick(page.list()->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 40, rect.bottom() - 20));
    settle();
}

// Buttons are painted parts of a row, not widgets, so a button is found by its row's key and its
// own name, and the click goes to the viewport at the middle of its rectangle.
void clickButton(LocationsPage& page, const QString& key, const QString& button) {
    const QRect rect = page.buttonRect(key, button);
    ASSERT_FALSE(rect.isEmpty()) << "no " << button.toStdString() << " on " << key.toStdString();
    QTest::mouseClick(page.list()->viewport(), Qt::LeftButton, {}, rect.center());
    settle();
}

// Lets what moves come to rest.
void finishMoving() {
    // The clock lives for this call alone. Half a second is well beyond the opening of a country,
    // which is at rest 175 ms after its click in the test with the ease-out.
    test::ManualAnimationClock clock;
    clock.advance(std::chrono::milliseconds(500));
    settle();
}

// Keeps the order of the addresses, so comparing the result with a list checks the order as well
// as the contents.
QStringList ids(const QList<DedicatedIP>& ips) {
    QStringList out;
    for (const DedicatedIP& ip : ips)
        out.append(ip.id);
    return out;
}

// The address's id is also the first argument of its owner, so two addresses of one team name
// differ there. The chips still count them together, which shows that teams are grouped by name.
DedicatedIP teamIP(const QString& id, const QString& team) {
    DedicatedIP ip;
    ip.id = id;
    ip.status = DedicatedIP::Status::active;
    ip.address = QStringLiteral("192.0.2.1");
    ip.owner = DedicatedIP::Owner::team(id, team);
    return ip;
}

// Starts as a team address with an empty team name; the owner is then replaced, so status and
// address are the same as for a team's.
DedicatedIP personalIP(const QString& id) {
    DedicatedIP ip = teamIP(id, {});
    ip.owner = DedicatedIP::Owner::user(QStringLiteral("u"), QStringLiteral("Me"));
    return ip;
}

} // namespace

// The first two chips are fixed, everything and then personal, and the teams follow by name
// although "beta" is given first. The counts add up: 1 personal, 2 for Alpha and 1 for beta make
// the 4 of the first chip.
TEST_F(LocationsTest, OwnerChipsCountAndSortTeamsByPlainOrder) {
    const QList<DedicatedIP> ips = {teamIP("a", "beta"), teamIP("b", "Alpha"), teamIP("c", "Alpha"),
                                    personalIP("d")};
    const QList<OwnerChip> chips = ownerChips(ips, OwnerFilter::team("Alpha"));
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips[0], (OwnerChip{"All 4", false, OwnerFilter::all()}));
    EXPECT_EQ(chips[1], (OwnerChip{"Personal 1", false, OwnerFilter::personal()}));
    EXPECT_EQ(chips[2], (OwnerChip{"Alpha 2", true, OwnerFilter::team("Alpha")}));
    EXPECT_EQ(chips[3], (OwnerChip{"beta 1", false, OwnerFilter::team("beta")}));
    // A filter for a team that has no address here selects no chip; the selection doesn't fall
    // back to the first one.
    for (const OwnerChip& chip : ownerChips(ips, OwnerFilter::team("gone")))
        EXPECT_FALSE(chip.selected);
    // The personal chip stays when it counts nothing, so the chips at index 0 and 1 keep their
    // meaning for whoever picks them by number.
    EXPECT_EQ(ownerChips({teamIP("a", "T")}, OwnerFilter::all())[1].label, "Personal 0");
}

// The steps share one model and build on each other, so their order matters: each summary is read
// after the changes above it.
TEST_F(LocationsTest, SummariesAndTexts) {
    EXPECT_EQ(healthSummary({}), "All healthy");
    auto model = AppModel::preview();
    EXPECT_EQ(healthSummary(model->dedicatedIPs()), "1 needs attention");
    auto ips = model->dedicatedIPs();
    // The list is a copy, so the model keeps its single address in need of attention. Changing the
    // checks of the first one takes the count from 1 to 2, and the verb changes with it.
    ips[0].checks = PreviewData::checks(true);
    EXPECT_EQ(healthSummary(ips), "2 need attention");

    EXPECT_EQ(sharedSummary(*model), "5 locations · 1 favourite");
    // With one location and no favourites the noun turns singular and the favourites part is left
    // out, rather than shown as a zero.
    QList<Location> one = {model->fetchedLocations().first()};
    model->setFetchedLocations(one);
    model->preferences().setFavouriteLocations({});
    EXPECT_EQ(sharedSummary(*model), "1 location");
    model->setFetchedLocations({});
    // Without locations there is no summary at all, not "0 locations"; the longer empty text takes
    // over.
    EXPECT_EQ(sharedSummary(*model), std::nullopt);
    EXPECT_EQ(sharedEmptyText(*model, "", false), "No locations yet. They load from CorvaneVPN when you're "
                                                  "online; they'll appear here once they arrive.");
}

// Checks three sort keys in turn: whether the place is open to this plan, whether it is a
// favourite, and its city's name.
TEST_F(LocationsTest, TheListPutsOpenBeforeLockedThenFavouritesThenNames) {
    auto model = AppModel::preview();
    // The country code comes from the first two letters of the code, so "nl-ams" gives "NL".
    // Capacity is the same for the five places, which leaves the free tier, the favourites and the
    // names to decide the order.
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
    // Reads the model when it is called, so it sees the places and favourites that the current
    // case has set.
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
    // In the last case amsterdam, Paris and Zurich are open and Vienna and Berlin locked. The
    // favourite amsterdam leads the open ones; the favourite Vienna leads the locked ones but
    // stays behind Zurich, as a star doesn't lift a locked place over an open one. On the paid
    // plan nothing is locked, so both favourites come first, and Vienna is before amsterdam
    // because capitals sort before small letters.
    const Case cases[] = {
        {false, {}, {"de-ber", "fr-par", "at-vie", "ch-zrh", "nl-ams"}},
        {false, {"nl-ams", "at-vie"}, {"at-vie", "nl-ams", "de-ber", "fr-par", "ch-zrh"}},
        {true, {}, {"fr-par", "ch-zrh", "nl-ams", "de-ber", "at-vie"}},
        {true, {"at-vie", "nl-ams"}, {"nl-ams", "fr-par", "ch-zrh", "at-vie", "de-ber"}},
    };
    // The free tier is switched on and not off again, so the paid cases have to stay ahead of the
    // free ones in the table.
    for (const Case& c : cases) {
        // The free tier's simulation brings its own places; these replace them.
        if (c.free)
            model->simulateFreeTier(true, 0.1);
        model->setFetchedLocations(places);
        model->preferences().setFavouriteLocations(c.favourites);
        EXPECT_EQ(codes(QString()), c.order) << c.free << " " << c.favourites.size();
    }
    // Runs on what the last case left in the model. Zurich and Berlin have no "a" in their city or
    // code, so they are found through Switzerland and Germany.
    EXPECT_EQ(codes(QStringLiteral("a")), (QStringList{"nl-ams", "fr-par", "ch-zrh", "at-vie", "de-ber"}))
        << "a search keeps the order";
}

// One model is changed step by step, and each text rests on the changes made before it.
TEST_F(LocationsTest, HeaderSubtitleFollowsTargetAndState) {
    auto model = AppModel::preview();
    EXPECT_EQ(locationsHeaderSubtitle(*model), "Not connected. Next: London, United Kingdom.");
    model->setMachine(ConnectionMachine(ConnectionState::connecting(), PreviewData::now()));
    EXPECT_EQ(locationsHeaderSubtitle(*model), "Connected to London, United Kingdom.");
    // The connection is still under way here, yet a missing target decides the text before the
    // state of the connection does.
    model->setTarget(std::nullopt);
    EXPECT_EQ(locationsHeaderSubtitle(*model), "Pick one to connect through.");
    // Both lists have to be empty for this text. With places left to choose from, the same missing
    // target asks the user to pick one.
    model->setFetchedLocations({});
    model->setDedicatedIPs({});
    EXPECT_EQ(locationsHeaderSubtitle(*model), "Where CorvaneVPN can connect you from.");
}

// The order covers the whole list, while the filter by owner and the search narrow it together.
TEST_F(LocationsTest, DedicatedListFiltersSearchesAndPutsTheOneInUseFirst) {
    auto model = AppModel::preview(ConnectionState::connected(PreviewData::now()));
    model->setTarget(ConnectTarget::dedicatedIP("d3", "gb-lon-paid"));
    EXPECT_EQ(ids(visibleDedicatedIPs(*model, OwnerFilter::all(), "")),
              (QStringList{"d3", "d4", "d1", "d2", "d5"}));
    EXPECT_EQ(ids(visibleDedicatedIPs(*model, OwnerFilter::personal(), "")), (QStringList{"d1", "d5"}));
    // Both conditions apply: the team's addresses are taken first, and "germ" leaves d4 of them.
    EXPECT_EQ(ids(visibleDedicatedIPs(*model, OwnerFilter::team(PreviewData::team().name), "germ")),
              (QStringList{"d4"}));
    // A search made of a blank hides nothing, so the five addresses stay.
    EXPECT_EQ(ids(visibleDedicatedIPs(*model, OwnerFilter::all(), " ")).size(), 5);
    // After a failure no address is in use. The target is still d3, but it loses the first place
    // and d4 leads, which shows that being the target alone isn't enough.
    model->setMachine(
        ConnectionMachine(ConnectionState::failed(FailureReason::noNetwork), PreviewData::now()));
    EXPECT_EQ(ids(visibleDedicatedIPs(*model, OwnerFilter::all(), "")).first(), "d4");
}

// The copied address collects changes through the test, so each check sees the ones above it, and
// the model doesn't know of them until the list is set.
TEST_F(LocationsTest, RowTextsAndTheDedicatedConnectButton) {
    auto model = AppModel::preview();
    DedicatedIP ip = model->dedicatedIPs()[1];
    EXPECT_EQ(dedicatedOwnerLine(ip), " · Holt Studio · 2 members");
    ip.members = {ip.members.first()};
    EXPECT_EQ(dedicatedOwnerLine(ip), " · Holt Studio · 1 member");
    // Zero takes the plural like 2 does; 1 alone takes the singular.
    ip.members.clear();
    EXPECT_EQ(dedicatedOwnerLine(ip), " · Holt Studio · 0 members");
    EXPECT_EQ(dedicatedOwnerLine(model->dedicatedIPs()[0]), " · You · Only you");

    // A code that matches no location is shown as it stands, so the row isn't left without a
    // title.
    ip.locationCode = QStringLiteral("zz-nowhere");
    EXPECT_EQ(dedicatedRowTitle(*model, ip), "zz-nowhere");
    // The status decides the pill before the checks do: the checks set here belong to an address
    // in need of attention, yet a new one shows the neutral text.
    ip.status = DedicatedIP::Status::provisioning;
    ip.address.clear();
    ip.checks = PreviewData::checks(true);
    EXPECT_EQ(dedicatedRowPill(ip), (StatusPillContent{"Setting up…", StatusTone::neutral}));
    ip.status = DedicatedIP::Status::quarantined;
    ip.address = QStringLiteral("192.0.2.9");
    EXPECT_EQ(dedicatedRowPill(ip), (StatusPillContent{"Unavailable", StatusTone::amber}));
    // An address that can't carry traffic never gets a working "Connect".
    EXPECT_FALSE(dedicatedConnectEnabled(*model, ip));
    // Taken from the model, which still holds the unchanged first address, so this is the contrast
    // to the refused copy.
    EXPECT_TRUE(dedicatedConnectEnabled(*model, model->dedicatedIPs()[0]));
    // Nor does the page's row of it: a click on its button leaves the place and the tunnel alone.
    {
        // Puts the changed copy in the second place of the model's list, so the page paints a row
        // for an address that is refused a connection.
        QList<DedicatedIP> ips = model->dedicatedIPs();
        ips[1] = ip;
        model->setDedicatedIPs(ips);
        const auto before = model->target();
        LocationsPage page(*model);
        page.resize(760, 1400);
        page.show();
        // The short list leaves some addresses out. Opening it in full makes sure there is a row
        // to click, wherever the order puts this address.
        page.screen().toggleList(QStringLiteral("dedicatedList"));
        settle();
        clickButton(page, "dedicatedRow-" + ip.id, "place.action");
        EXPECT_EQ(model->target(), before);
        EXPECT_FALSE(model->connectionState().isActive());
    }

    Location location = model->fetchedLocations().first();
    location.limitedCapacity = true;
    EXPECT_EQ(capacityLine(location), "Shared IPs · limited capacity");
    // Cleared before the capacity changes, so that the next text rests on the capacity alone.
    location.limitedCapacity = false;
    location.capacity = Location::Capacity::unavailable;
    EXPECT_EQ(capacityLine(location), "Shared IPs · no server running");
    EXPECT_EQ(favouriteLabel(location, true), "Remove London, United Kingdom from favourites");
}

// The badge needs a target inside the country; the state of the connection then chooses the words
// before the city's name.
TEST_F(LocationsTest, CountryBadgeNamesTheChosenCity) {
    auto model = AppModel::preview();
    const auto groups = LocationGroup::grouped(model->fetchedLocations(), {});
    LocationGroup us;
    for (const LocationGroup& group : groups)
        if (group.countryCode == "US")
            us = group;
    // The preview starts with London as its next place, so the United States has nothing to show.
    EXPECT_EQ(countryBadgeText(us, *model), std::nullopt);
    model->setTarget(ConnectTarget::location("us-va"));
    EXPECT_EQ(countryBadgeText(us, *model), "Selected Virginia");
    model->setMachine(ConnectionMachine(ConnectionState::reconnecting(), PreviewData::now()));
    EXPECT_EQ(countryBadgeText(us, *model), "Connecting to Virginia");
    model->setMachine(ConnectionMachine(ConnectionState::connected(PreviewData::now()), PreviewData::now()));
    EXPECT_EQ(countryBadgeText(us, *model), "Currently using Virginia");
    // The connection is still up, but the smart choice names no city of this country, so the badge
    // goes.
    model->setTarget(ConnectTarget::smart());
    EXPECT_EQ(countryBadgeText(us, *model), std::nullopt);
}

// Follows clicks from the page to the model and on to the request sent to the service. The service
// owns the model and is declared before the page, so the page is destroyed first and doesn't
// outlive what it reads.
TEST_F(LocationsTest, ClickingThroughThePage) {
    ServiceModel service;
    service.prepareConnecting();
    AppModel* model = service.model.get();
    LocationsPage page(*model);
    page.resize(760, 1400);
    page.show();
    settle();
    // Open the United States and connect to New York.
    clickRow(page, "groupHeader-US");
    finishMoving();
    clickButton(page, "sharedRow-us-nyc", "place.action");
    EXPECT_EQ(model->target(), ConnectTarget::location("us-nyc"));
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Connecting>());
    // The model's state changes with the click, but the tunnel starts later, so this waits for it.
    // The requests are read afterwards, and exactly one shows that the click asked once.
    ASSERT_TRUE(ServiceModel::eventually([&] { return service.tunnelStarted(); }));
    ASSERT_EQ(service.configRequests().size(), 1);
    EXPECT_EQ(service.configRequests().first().json().object().value("locationCode").toString(), "us-nyc");

    clickButton(page, "sharedRow-fi-hel", "place.star");
    EXPECT_TRUE(model->preferences().favouriteLocations().contains("fi-hel"));

    // "Show 2 More" lists every address and the owner chips; a chip narrows them.
    EXPECT_TRUE(page.rowRect("dedicatedRow-d5").isEmpty());
    clickButton(page, "dedicatedList", "list.toggle");
    EXPECT_FALSE(page.rowRect("dedicatedRow-d5").isEmpty());
    // The number in a chip's name is its index: 0 is everything and 1 is personal, in the order
    // that ownerChips gives. Of the rows checked, d1 is personal and stays, while d2 belongs to a
    // team and goes.
    clickButton(page, "ownerChips", "ownerChip-1");
    EXPECT_EQ(page.filter(), OwnerFilter::personal());
    EXPECT_TRUE(page.rowRect("dedicatedRow-d2").isEmpty());
    EXPECT_FALSE(page.rowRect("dedicatedRow-d1").isEmpty());
    // The filter has to be lifted before the search: d4 belongs to a team, so the personal filter
    // would hide it whatever was typed.
    clickButton(page, "ownerChips", "ownerChip-0");
    EXPECT_EQ(page.filter(), OwnerFilter::all());

    page.setSearch(QStringLiteral("falk"));
    settle();
    EXPECT_FALSE(page.rowRect("dedicatedRow-d4").isEmpty());
    EXPECT_TRUE(page.rowRect("dedicatedRow-d1").isEmpty());
}

// Typing narrows the lists the page has; the field the person types in keeps its focus and caret,
// and no widget is made.
TEST_F(LocationsTest, TheSearchFieldKeepsFocusAndCaretWhileTheListsFollow) {
    auto model = AppModel::preview();
    LocationsPage page(*model);
    page.resize(760, 1400);
    page.show();
    // A widget reports focus only while its window is active, so without this hasFocus would be
    // false even if the page had done nothing wrong.
    QApplication::setActiveWindow(&page);
    settle();
    // The pointer turns null when the field is destroyed, which is how the test notices that the
    // page made a new one.
    const QPointer<QLineEdit> field = page.searchField()->lineEdit();
    ASSERT_TRUE(page.searchField()->isVisible());
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, QStringLiteral("hel"));
    settle();
    ASSERT_FALSE(field.isNull()) << "typing remade the field";
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "hel");
    EXPECT_FALSE(page.rowRect("sharedRow-fi-hel").isEmpty()) << "the results follow the search";
    EXPECT_TRUE(page.rowRect("sharedRow-us-nyc").isEmpty());

    // The caret is moved away from the end, where a field that was filled again would leave it.
    // The X then lands behind the first letter and makes "hxel"; at the end it would have made
    // "helx".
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
    EXPECT_FALSE(page.rowRect("groupHeader-US").isEmpty());
}

// citiesShown runs from 0, closed, to 1, open, and both the row heights and the height of the list
// follow it. The heights are compared with each other, so the test doesn't depend on fonts.
TEST_F(LocationsTest, ACountryOpensAndClosesInPlaceWithItsEaseOut) {
    using namespace std::chrono_literals;
    auto model = AppModel::preview();
    LocationsPage page(*model);
    page.resize(760, 1400);
    page.show();
    settle();
    EXPECT_EQ(page.citiesShown("US"), 0);
    EXPECT_TRUE(page.rowRect("sharedRow-us-nyc").isEmpty()) << "cities are listed when shown";
    const int closedHeight = page.list()->height();

    // Has to exist before the click, so that the animation started there moves with advance and
    // not with real time.
    test::ManualAnimationClock clock;
    clickRow(page, "groupHeader-US");
    // isNull is used because isEmpty couldn't tell the cases apart here: a row with a width and a
    // height of 0 is empty but not null, while a row that isn't listed is null.
    ASSERT_FALSE(page.rowRect("sharedRow-us-nyc").isNull()) << "the cities come in at once";
    EXPECT_EQ(page.rowRect("sharedRow-us-nyc").height(), 0) << "and grow from nothing";
    clock.advance(75ms);
    // An ease-out is past the middle at half its time; the rows grow with it.
    const qreal half = page.citiesShown("US");
    EXPECT_GT(half, 0.5);
    EXPECT_LT(half, 1);
    const int halfHeight = page.list()->height();
    EXPECT_GT(halfHeight, closedHeight);
    // Together 175 ms, past the end of the movement, so the value has to be exactly 1 and not just
    // close to it.
    clock.advance(100ms);
    EXPECT_EQ(page.citiesShown("US"), 1);
    const int openHeight = page.list()->height();
    EXPECT_GT(openHeight, halfHeight);
    EXPECT_GT(page.rowRect("sharedRow-us-nyc").height(), 40);

    clickRow(page, "groupHeader-US");
    // Closing eases out as well, so at half time more than half of the way is done and the value
    // is already below 0.5.
    clock.advance(75ms);
    EXPECT_GT(page.citiesShown("US"), 0);
    EXPECT_LT(page.citiesShown("US"), 0.5);
    EXPECT_FALSE(page.rowRect("sharedRow-us-nyc").isEmpty()) << "closing cities stay until they are gone";
    EXPECT_LT(page.list()->height(), openHeight);
    clock.advance(100ms);
    settle();
    EXPECT_EQ(page.citiesShown("US"), 0);
    EXPECT_TRUE(page.rowRect("sharedRow-us-nyc").isEmpty());
    EXPECT_EQ(page.list()->height(), closedHeight);

    // The page keeps it through the model's changes.
    clickRow(page, "groupHeader-US");
    // Lets the opening finish first. The value must then still be 1 after the star: a page that
    // forgot its open countries would give 0, and one that started the movement again would give
    // less than 1.
    clock.advance(200ms);
    model->preferences().setFavouriteLocations({QStringLiteral("fi-hel")});
    settle();
    EXPECT_EQ(page.citiesShown("US"), 1);
    EXPECT_FALSE(page.rowRect("sharedRow-us-nyc").isEmpty());
}

TEST_F(LocationsTest, LockedLocationOpensThePlans) {
    auto model = AppModel::preview();
    model->simulateFreeTier(true, 0.2);
    LocationsPage page(*model);
    page.resize(760, 1400);
    page.show();
    settle();
    // Looks for a locked place with a row on show, since cities inside a closed country have an
    // empty rectangle and can't be clicked. The last match is kept.
    QString locked;
    for (const Location& location : model->connectableLocations())
        if (model->isLocked(location) && !page.rowRect("sharedRow-" + location.code).isEmpty())
            locked = "sharedRow-" + location.code;
    ASSERT_FALSE(locked.isEmpty());
    // rowOf gives an optional. It can be read without a check because the row's rectangle wasn't
    // empty, so the key is in the list.
    const auto row = page.screen().rows()->rowOf(locked);
    EXPECT_EQ(page.screen().rows()->at(*row).place.action, "Paid Plans");
    const auto before = model->target();
    clickButton(page, locked, "place.action");
    // The button opens the plans in the page's window and leaves the target as it was, so a locked
    // place isn't chosen on the way.
    EXPECT_EQ(windowSheets(&page).current(), MacSheet::plans());
    EXPECT_EQ(model->target(), before);

    // The plan chips narrow the page to the free places or the paid ones.
    clickButton(page, "planChips", "planChip-free");
    EXPECT_TRUE(page.rowRect("allLocationsList").isEmpty());
    EXPECT_FALSE(page.rowRect("fastestFreeRow").isEmpty());
    clickButton(page, "planChips", "planChip-paid");
    EXPECT_TRUE(page.rowRect("fastestFreeRow").isEmpty());
    EXPECT_TRUE(page.rowRect("smartLocation").isEmpty());
    EXPECT_FALSE(page.rowRect(locked).isEmpty());
}

// The arrows step over captions and filters to the places and countries; Return connects, or opens
// a country.
TEST_F(LocationsTest, TheArrowsStepBetweenPlacesAndReturnPicks) {
    auto model = AppModel::preview();
    LocationsPage page(*model);
    page.resize(760, 1400);
    page.show();
    QApplication::setActiveWindow(&page);
    settle();
    page.list()->setFocus(Qt::TabFocusReason);
    // Collects the keys the arrow visits until it reaches the country. The limit of 12 ends the
    // loop if the key isn't found, so the test fails instead of hanging.
    QStringList visited;
    while (visited.size() < 12 && !visited.contains("groupHeader-US")) {
        QTest::keyClick(page.list(), Qt::Key_Down);
        ASSERT_TRUE(page.list()->currentIndex().isValid());
        visited.append(page.screen().rows()->at(page.list()->currentIndex().row()).key);
    }
    ASSERT_TRUE(visited.contains("groupHeader-US")) << visited.join(", ").toStdString();
    for (const QString& key : visited)
        EXPECT_TRUE(key.startsWith("dedicatedRow-") || key.startsWith("sharedRow-") ||
                    key.startsWith("groupHeader-"))
            << key.toStdString();
    QTest::keyClick(page.list(), Qt::Key_Return);
    settle();
    // The cities start at a height of 0, which counts as an empty rectangle, so the opening has to
    // end before the row is checked.
    finishMoving();
    EXPECT_FALSE(page.rowRect("sharedRow-us-nyc").isEmpty()) << "Return opens the country";
    QTest::keyClick(page.list(), Qt::Key_Down);
    // The key is kept instead of the row number, because connecting may move rows. The row is
    // looked up again by this key when its target is compared.
    const QString city = page.screen().rows()->at(page.list()->currentIndex().row()).key;
    QTest::keyClick(page.list(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->target(), page.screen().rows()->at(*page.screen().rows()->rowOf(city)).place.target);
    // The attempt ends, and its commands run, before the model goes.
    EXPECT_TRUE(ServiceModel::eventually(
        [&] { return !model->connectionState().is<ConnectionState::Connecting>(); }));
    EXPECT_TRUE(test::tunnelCommandsSettled(*model));
}

// Ctrl+D stars the current place and again unstars it: the keyboard stays on the line wherever the
// star moves it, and assistive technology reads its new state there.
TEST_F(LocationsTest, CtrlDStarsTheCurrentPlace) {
    auto model = AppModel::preview();
    LocationsPage page(*model);
    page.resize(760, 1400);
    page.show();
    QApplication::setActiveWindow(&page);
    settle();
    const QString key = QStringLiteral("sharedRow-de-fsn");
    // The row is read through the optional two lines below, so a missing key has to stop the test
    // here.
    ASSERT_TRUE(page.screen().rows()->rowOf(key));
    page.list()->setFocus(Qt::TabFocusReason);
    page.list()->setCurrentIndex(page.screen().rows()->index(*page.screen().rows()->rowOf(key)));
    const QSet<QString> before = model->preferences().favouriteLocations();
    // Asks the list for its current row at each use, since the star can move the line to another
    // number.
    const auto current = [&] { return page.screen().rows()->at(page.list()->currentIndex().row()); };
    for (const bool starred : {true, false}) {
        QTest::keyClick(page.list(), Qt::Key_D, Qt::ControlModifier);
        settle();
        EXPECT_EQ(model->preferences().favouriteLocations().contains("de-fsn"), starred);
        // Takes the toggled place out and compares the rest, so a press that changed some other
        // favourite would fail as well.
        EXPECT_EQ(model->preferences().favouriteLocations() - QSet<QString>{"de-fsn"}, before);
        ASSERT_TRUE(page.list()->currentIndex().isValid());
        EXPECT_EQ(current().key, key);
        EXPECT_EQ(current().place.favourite, starred);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(page.list());
        ASSERT_NE(list, nullptr);
        // The list's accessible children are taken by row number, so the number is read after the
        // move. The name must end in the favourite text while the star is on and must not once it
        // is off, which one comparison covers for both rounds.
        QAccessibleInterface* row = list->child(page.list()->currentIndex().row());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(QAccessible::Name).endsWith(", favourite"), starred)
            << row->text(QAccessible::Name).toStdString();
    }
    // A key without Ctrl is the list's own, and a country has no star.
    QTest::keyClick(page.list(), Qt::Key_D);
    settle();
    EXPECT_EQ(model->preferences().favouriteLocations(), before);
    page.list()->setCurrentIndex(page.screen().rows()->index(*page.screen().rows()->rowOf("groupHeader-US")));
    QTest::keyClick(page.list(), Qt::Key_D, Qt::ControlModifier);
    settle();
    EXPECT_EQ(model->preferences().favouriteLocations(), before);
}

// Ticks of the connection, a switch of place, a search, a star and a sign-out and in reach the page
// without making a widget: its lines are painted, not built.
TEST_F(LocationsTest, NoWidgetIsMadeAfterTheFirstBuild) {
    auto model = AppModel::preview();
    LocationsPage page(*model);
    page.resize(760, 1400);
    page.show();
    settle();
    // Made after the first build has settled, so the page's own widgets aren't counted and the
    // number to expect is zero.
    WidgetCensus census;
    const QDateTime start = PreviewData::now();
    // Twelve rounds, five minutes apart: 0, 10, 20 and so on are connecting, 5, 15, 25 and so on
    // connected. Settling inside the loop gives the page time to handle each change; otherwise
    // several could be taken together.
    for (int minute = 0; minute < 60; minute += 5) {
        model->setMachine(ConnectionMachine(minute % 10 == 0
                                                ? ConnectionState::connecting()
                                                : ConnectionState::connected(start.addSecs(minute * 60)),
                                            start.addSecs(minute * 60)));
        settle();
    }
    model->setTarget(ConnectTarget::location(QStringLiteral("us-va")));
    page.screen().toggleCountry(QStringLiteral("US"));
    model->preferences().setFavouriteLocations({QStringLiteral("fi-hel")});
    settle();
    QTest::keyClicks(page.searchField()->lineEdit(), QStringLiteral("lon"));
    settle();
    page.setSearch(QString());
    page.screen().toggleList(QStringLiteral("dedicatedList"));
    settle();
    const QList<DedicatedIP> ips = model->dedicatedIPs();
    const QList<Location> places = model->fetchedLocations();
    // Empties both lists as a sign-out does and fills them again below, settling in between, so
    // the page goes through its empty state and back.
    model->setDedicatedIPs({});
    model->setFetchedLocations({});
    settle();
    model->setDedicatedIPs(ips);
    model->setFetchedLocations(places);
    settle();
    // Paints at once, so a widget made while painting is counted too.
    page.repaint();
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}

// Lines painted again after their text, their width, a star or the scheme changed show the change.
TEST_F(LocationsTest, LinesPaintedAgainShowWhatChanged) {
    auto model = AppModel::preview();
    LocationsPage page(*model);
    page.resize(760, 1400);
    page.show();
    // Builds a second page on the same model at the same size and takes its list as a picture. It
    // has painted nothing before, so it can't carry old lines over.
    const auto fresh = [&model](QSize size) {
        LocationsPage other(*model);
        other.resize(size);
        other.show();
        settle();
        return other.list()->grab().toImage();
    };
    // Each change is a name and a function, and the lines of the shown page have to follow it.
    // None of the functions undoes its change, and the page's size is handed to the fresh one so
    // that the narrower page is compared with one of equal width.
    test::expectRowsFollow<LocationsPage>(
        page, [](LocationsPage& shown) -> QWidget* { return shown.list(); }, fresh,
        {test::renamingEveryPlace(*model),
         {"a star", [&model] { model->preferences().setFavouriteLocations({QStringLiteral("fi-hel")}); }},
         {"a narrower page", [&page] { page.resize(640, 1400); }},
         {"the dark scheme", [] { ViewTest::useScheme(ColorScheme::dark); }}});
}

// Takes pictures of the page in its main states. Each picture gets a page of its own, while
// pictures in one block share a model.
TEST_F(LocationsTest, Gallery) {
    auto shoot = [](const QString& name, AppModel& model, std::function<void(LocationsPage&)> prepare = {}) {
        LocationsPage page(model);
        // The time is fixed to the preview's own, so texts that depend on it don't change from run
        // to run.
        EnvironmentValues::setFixedNow(&page, PreviewData::now());
        // An empty function is false, so pictures without a preparation skip this. It runs before
        // settling, so that its changes are in the picture.
        if (prepare)
            prepare(page);
        settle();
        galleryShot(QStringLiteral("locations-") + name, &page, QSize(760, 1500));
    };
    {
        auto model = AppModel::preview(ConnectionState::connected(PreviewData::now()));
        model->setTarget(ConnectTarget::location("us-va"));
        // As a click on the country would, the list takes the focus from the search field.
        shoot("paid", *model, [](LocationsPage& page) {
            page.screen().toggleCountry(QStringLiteral("US"));
            page.list()->setFocus();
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
