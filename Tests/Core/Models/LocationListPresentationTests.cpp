/*
 * Checks how a flat list of locations turns into what a user sees: a speed label, a sorted list,
 * country groups and filters, with an account line beside them. One helper builds the locations,
 * and its defaults describe a ready, online, lightly loaded place, so a case spells out just what
 * matters to it. Two more helpers reduce lists and groups to strings of codes, which makes a wrong
 * order readable in a failure. Tests that rely on sorted names share a fixture that sets the
 * locale.
 */
#include "Models/LocationListPresentation.h"

#include "../Locale/ScopedLocale.h"

#include <gtest/gtest.h>

using namespace corvane;
using Capacity = Location::Capacity;
using Load = Location::Load;
using Status = Location::Status;

namespace {

// Two locations built with the defaults differ in code and city alone, so the city decides their
// order. The free tier and limited capacity flags are no parameters; tests that need them set them
// afterwards. City and country are read as UTF-8, which names such as Córdoba need.
Location place(const char* code, const char* city, Capacity capacity = Capacity::ready,
               Status status = Status::online, Load load = Load::low, const char* countryCode = "XX",
               const char* country = "Country") {
    Location l;
    l.code = QString::fromUtf8(code);
    l.city = QString::fromUtf8(city);
    l.capacity = capacity;
    l.status = status;
    l.load = load;
    l.countryCode = QString::fromLatin1(countryCode);
    l.country = QString::fromUtf8(country);
    return l;
}

QStringList codes(const QList<Location>& locations) {
    QStringList out;
    for (const Location& l : locations)
        out << l.code;
    return out;
}

// Writes a group as its country code and its location codes, such as AR:ar-2,ar-1, so that one
// comparison covers the order of the groups and the order inside them.
QStringList groupCodes(const QList<LocationGroup>& groups) {
    QStringList out;
    for (const LocationGroup& g : groups)
        out << g.countryCode + QLatin1Char(':') + codes(g.locations).join(QLatin1Char(','));
    return out;
}

// Cities and countries are sorted by the rules of a locale, so the expected orders hold for a
// known one only. GoogleTest creates a new fixture object for each test, which sets the member up
// before the test body and destroys it afterwards.
class LocationListTest : public ::testing::Test {
    test::ScopedLocale m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
};

} // namespace

TEST(LocationSpeed, GradesAndLabels) {
    struct Case {
        Capacity capacity;
        Load load;
        bool limited;
        LocationSpeed speed;
        const char16_t* label;
    };
    // The rows show which rule wins: limited capacity beats on demand (first row), and on demand
    // beats a high load (third row). Load decides for ready locations. Unavailable has no grade of
    // its own, so with a low load it still reads Fast.
    const Case cases[] = {
        {Capacity::onDemand, Load::low, true, LocationSpeed::limited, u"Limited capacity"},
        {Capacity::starting, Load::low, false, LocationSpeed::starting, u"Starting\u2026"},
        {Capacity::onDemand, Load::high, false, LocationSpeed::onRequest, u"On request"},
        {Capacity::unavailable, Load::low, false, LocationSpeed::fast, u"Fast"},
        {Capacity::ready, Load::medium, false, LocationSpeed::busy, u"Busy"},
        {Capacity::ready, Load::high, false, LocationSpeed::veryBusy, u"Very busy"},
    };
    for (const auto& c : cases) {
        Location l = place("a", "A", c.capacity, Status::online, c.load);
        l.limitedCapacity = c.limited;
        const LocationSpeed speed(l);
        EXPECT_EQ(speed.grade(), c.speed.grade()) << QString::fromUtf16(c.label).toStdString();
        EXPECT_EQ(speed.label(), QString::fromUtf16(c.label));
    }
}

TEST(LocationSpeed, AnyOnRequestIgnoresLimitedLocations) {
    // Limited wins over on demand, as in the grades above, so this location alone does not count
    // as on request. An ordinary on-demand location next to it does.
    Location limitedOnDemand = place("a", "A", Capacity::onDemand);
    limitedOnDemand.limitedCapacity = true;
    EXPECT_FALSE(LocationSpeed::anyOnRequest({limitedOnDemand, place("b", "B")}));
    EXPECT_TRUE(LocationSpeed::anyOnRequest({limitedOnDemand, place("c", "C", Capacity::onDemand)}));
    EXPECT_FALSE(LocationSpeed::anyOnRequest({}));
    EXPECT_EQ(LocationSpeed::onRequestNote(),
              QStringLiteral("On request: no server runs there until someone connects. Your first connect "
                             "starts one, which takes about a minute."));
}

TEST(AccountSummary, Texts) {
    // A positive limit gives the "used of limit" form, plural even for 1 of 1. With a limit of 0
    // or less the used count stands alone, singular for 1, and if that is not positive either, the
    // device part goes together with its dot. Numbers get no thousands separator: 12345 stays
    // 12345.
    const std::tuple<qint64, qint64, bool, const char16_t*> cases[] = {
        {2, 5, true, u"2 of 5 devices \u00B7 Active plan"},
        {0, 5, false, u"0 of 5 devices \u00B7 No active plan"},
        {1, 1, true, u"1 of 1 devices \u00B7 Active plan"},
        {1, 0, false, u"1 device \u00B7 No active plan"},
        {3, 0, true, u"3 devices \u00B7 Active plan"},
        {3, -2, true, u"3 devices \u00B7 Active plan"},
        {0, 0, true, u"Active plan"},
        {-1, -1, false, u"No active plan"},
        {12345, 20000, true, u"12345 of 20000 devices \u00B7 Active plan"},
    };
    for (const auto& [used, limit, active, text] : cases)
        EXPECT_EQ(AccountSummary::text(used, limit, active), QString::fromUtf16(text));
}

TEST_F(LocationListTest, ListOrderKeys) {
    struct Case {
        const char* name;
        Location a;
        Location b;
        bool aFirst;
    };
    // The keys are capacity, status, load and city, in that order. In the first rows a is worse on
    // the later keys, so it can win only by the key under test: a ready but degraded and highly
    // loaded Z still goes before a starting, online, lightly loaded A.
    const Case cases[] = {
        {"capacity before state", place("a", "Z", Capacity::ready, Status::degraded, Load::high),
         place("b", "A", Capacity::starting, Status::online, Load::low), true},
        {"on demand before unavailable", place("a", "Z", Capacity::onDemand, Status::maintenance, Load::high),
         place("b", "A", Capacity::unavailable), true},
        {"online before load", place("a", "Z", Capacity::ready, Status::online, Load::high),
         place("b", "A", Capacity::ready, Status::degraded, Load::low), true},
        {"degraded and maintenance count alike",
         place("a", "Z", Capacity::ready, Status::maintenance, Load::low),
         place("b", "A", Capacity::ready, Status::degraded, Load::medium), true},
        {"both under maintenance: load", place("a", "Z", Capacity::ready, Status::maintenance, Load::medium),
         place("b", "A", Capacity::ready, Status::maintenance, Load::high), true},
        {"then city, by locale", place("a", "apple"), place("b", "Banana"), true},
        {"then city, accents with their letter", place("a", "Zagreb"), place("b", "Ängelholm"), false},
        {"equal cities: neither first", place("a", "Lagos"), place("b", "Lagos"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Location::listOrder(c.a, c.b), c.aFirst) << c.name;
        // A sort comparator must not put both of two items first, or sorting with it is undefined.
        // The reverse is checked just for rows with true, because false can also mean a tie.
        if (c.aFirst) {
            EXPECT_FALSE(Location::listOrder(c.b, c.a)) << c.name;
        }
    }
}

TEST_F(LocationListTest, SortIsStableAndBestAvailableTakesTheEarliestBest) {
    // t1 and t2 differ in code alone and have another entry between them, so a sort that is not
    // stable could swap them.
    const QList<Location> list{
        place("t1", "Tie"),
        place("busy", "Accra", Capacity::ready, Status::online, Load::high),
        place("t2", "Tie"),
        place("down", "Abuja", Capacity::unavailable),
        place("maint", "Aba", Capacity::ready, Status::maintenance),
    };
    // Capacity puts down last although its city starts with A. Among the ready ones, status puts
    // maint behind busy despite its lower load, and load puts busy behind the two ties.
    EXPECT_EQ(codes(Location::sortedForList(list)), (QStringList{"t1", "t2", "busy", "maint", "down"}));
    EXPECT_EQ(Location::bestAvailable(list)->code, QStringLiteral("t1"));

    // Unavailable places and those under maintenance are no candidates at all, so the result is
    // empty and not the least bad entry.
    EXPECT_FALSE(Location::bestAvailable({place("down", "A", Capacity::unavailable),
                                          place("maint", "B", Capacity::ready, Status::maintenance)}));
    EXPECT_FALSE(Location::bestAvailable({}));
}

TEST_F(LocationListTest, GroupsPutFavouritesFirstThenCountryNames) {
    // The countries are interleaved, and zm-1 has a different country name under the same code, so
    // grouping by name would split ZM in two.
    const QList<Location> list{
        place("zm-2", "Lusaka", Capacity::starting, Status::online, Load::low, "ZM", "Zambia"),
        place("ar-1", "Córdoba", Capacity::ready, Status::online, Load::low, "AR", "Argentina"),
        place("zm-1", "Ndola", Capacity::ready, Status::online, Load::low, "ZM", "Zambia (renamed)"),
        place("ar-2", "Buenos Aires", Capacity::ready, Status::online, Load::low, "AR", "Argentina"),
        place("ng-1", "Lagos", Capacity::ready, Status::online, Load::low, "NG", "Nigeria"),
    };
    const QList<LocationGroup> plain = LocationGroup::grouped(list, {});
    // Inside a group the list order applies: Buenos Aires goes before Córdoba by city, but ready
    // zm-1 goes before starting zm-2 although Lusaka precedes Ndola.
    EXPECT_EQ(groupCodes(plain), (QStringList{"AR:ar-2,ar-1", "NG:ng-1", "ZM:zm-1,zm-2"}));
    // The sorted group starts with zm-1, so taking the name after sorting would give "Zambia
    // (renamed)".
    EXPECT_EQ(plain[2].country, QStringLiteral("Zambia")) << "named after its first location in input order";

    // A favourite lifts its whole group to the front but does not move inside it: zm-2 still
    // follows zm-1.
    const QList<LocationGroup> favoured = LocationGroup::grouped(list, {QStringLiteral("zm-2")});
    EXPECT_EQ(groupCodes(favoured), (QStringList{"ZM:zm-1,zm-2", "AR:ar-2,ar-1", "NG:ng-1"}));

    // A favourite whose code is not in the list creates no group.
    EXPECT_TRUE(LocationGroup::grouped({}, {QStringLiteral("x")}).isEmpty());
}

TEST_F(LocationListTest, GroupQueriesAndFilters) {
    Location freeOne = place("free", "Accra");
    freeOne.freeTier = true;
    const LocationGroup group(QStringLiteral("Ghana"), QStringLiteral("GH"),
                              {freeOne, place("paid", "Kumasi")});

    EXPECT_EQ(group.id(), QStringLiteral("GH"));
    EXPECT_TRUE(group.hasMultipleLocations());
    EXPECT_FALSE(LocationGroup(freeOne).hasMultipleLocations());
    EXPECT_EQ(LocationGroup(freeOne).firstLocation(), freeOne);
    EXPECT_EQ(LocationGroup().firstLocation(), Location{}) << "no unchecked access on an empty group";
    EXPECT_TRUE(group.contains(QStringLiteral("paid")));
    EXPECT_FALSE(group.contains(std::nullopt));
    EXPECT_EQ(codes(group.freeLocations()), QStringList{"free"});

    // If an absent code were turned into an empty string before the comparison, it would match
    // this location.
    Location emptyCode = freeOne;
    emptyCode.code.clear();
    EXPECT_FALSE(LocationGroup(emptyCode).contains(std::nullopt));

    EXPECT_EQ(group.filtered(LocationFilter::all), group);
    // Filtering keeps the country and narrows the locations. When none is left the result is
    // absent, as the last check shows, so callers get no empty group to draw.
    EXPECT_EQ(codes(group.filtered(LocationFilter::free)->locations), QStringList{"free"});
    EXPECT_EQ(group.filtered(LocationFilter::paid)->country, QStringLiteral("Ghana"));
    EXPECT_FALSE(LocationGroup(freeOne).filtered(LocationFilter::paid));
}

TEST(LocationFilter, RawValuesAndTitles) {
    EXPECT_EQ(allCases<LocationFilter>(),
              (QList<LocationFilter>{LocationFilter::all, LocationFilter::free, LocationFilter::paid}));
    EXPECT_EQ(fromRawValue<LocationFilter>(u"free"), LocationFilter::free);
    // Free is the title; the raw value is lower case, and the two are not interchangeable.
    EXPECT_FALSE(fromRawValue<LocationFilter>(u"Free"));
    EXPECT_EQ(title(LocationFilter::all), QStringLiteral("All"));
    EXPECT_EQ(title(LocationFilter::free), QStringLiteral("Free"));
    EXPECT_EQ(title(LocationFilter::paid), QStringLiteral("Paid"));
}
