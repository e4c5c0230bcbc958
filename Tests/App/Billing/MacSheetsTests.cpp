/*
 * Checks the value that names a sheet and the router that holds the current one. A MacSheet is a
 * kind with the payload that kind needs, made by a named factory and compared and hashed by both.
 * MacSheets holds one such value or none and signals only when the new value differs from the old,
 * so its test rests on the equality shown by the first one.
 */
#include "Billing/MacSheets.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>

using namespace corvane;

namespace {

// The name is the same for each team, so two of them differ only by id or member count.
Team team(const QString& id, qint64 members) {
    Team t;
    t.id = id;
    t.name = QStringLiteral("Crew");
    t.memberCount = members;
    return t;
}

CheckoutOrder order(std::optional<qint64> quantity) {
    CheckoutOrder o;
    o.kind = CheckoutOrder::Kind::seats;
    o.currency = QStringLiteral("USD");
    o.quantity = quantity;
    return o;
}

DedicatedIP ip(const QString& id) {
    DedicatedIP address;
    address.id = id;
    return address;
}

} // namespace

// Equality reaches into the payload: the same team with 4 members in place of 3 is another sheet.
// An order without a quantity also differs from one for 1, though both would read as one seat.
TEST(MacSheet, IsTheSameSheetOnlyWithTheSameKindAndPayload) {
    struct Case {
        MacSheet a;
        MacSheet b;
        bool same;
    };
    const Case cases[] = {
        {MacSheet::plans(), MacSheet::plans(), true},
        {MacSheet::plans(), MacSheet::billing(), false},
        {MacSheet::help(), MacSheet::downloads(), false},
        {MacSheet::buyIP(false), MacSheet::buyIP(false), true},
        {MacSheet::buyIP(false), MacSheet::buyIP(true), false},
        {MacSheet::checkout(order(2)), MacSheet::checkout(order(2)), true},
        {MacSheet::checkout(order(2)), MacSheet::checkout(order(3)), false},
        {MacSheet::checkout(order(1)), MacSheet::checkout(order(std::nullopt)), false},
        {MacSheet::team(team("t-1", 3)), MacSheet::team(team("t-1", 3)), true},
        {MacSheet::team(team("t-1", 3)), MacSheet::team(team("t-1", 4)), false},
        {MacSheet::ipAccess(ip("ip-1"), team("t-1", 3)), MacSheet::ipAccess(ip("ip-1"), team("t-1", 3)),
         true},
        {MacSheet::ipAccess(ip("ip-1"), team("t-1", 3)), MacSheet::ipAccess(ip("ip-2"), team("t-1", 3)),
         false},
        {MacSheet::ipAccess(ip("ip-1"), team("t-1", 3)), MacSheet::ipAccess(ip("ip-1"), team("t-2", 3)),
         false},
        {MacSheet::team(team("t-1", 3)), MacSheet::ipAccess(ip("ip-1"), team("t-1", 3)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.same) << int(c.a.kind()) << " " << int(c.b.kind());
        // Equal sheets must hash alike, or a QSet would keep both. Unequal ones may collide, so
        // their hashes are not compared.
        if (c.same) {
            EXPECT_EQ(qHash(c.a), qHash(c.b));
        }
    }
    // Nine entries with plans given twice leave eight. The two buyIP sheets count separately
    // because their flag differs.
    const QSet<MacSheet> sheets{MacSheet::plans(),      MacSheet::checkout(order(1)), MacSheet::billing(),
                                MacSheet::buyIP(false), MacSheet::buyIP(true),        MacSheet::status(),
                                MacSheet::help(),       MacSheet::downloads(),        MacSheet::plans()};
    EXPECT_EQ(sheets.size(), 8);
}

TEST(MacSheet, CarriesItsPayload) {
    const MacSheet access = MacSheet::ipAccess(ip("ip-1"), team("t-1", 3));
    EXPECT_EQ(access.kind(), MacSheet::Kind::ipAccess);
    // The ASSERT checks end the test before an empty payload could be dereferenced.
    ASSERT_TRUE(access.dedicatedIP());
    EXPECT_EQ(access.dedicatedIP()->id, QStringLiteral("ip-1"));
    ASSERT_TRUE(access.teamPayload());
    EXPECT_EQ(access.teamPayload()->id, QStringLiteral("t-1"));
    EXPECT_FALSE(access.order());

    EXPECT_EQ(MacSheet::buyIP(true).residential(), true);
    EXPECT_FALSE(MacSheet::plans().residential());
    ASSERT_TRUE(MacSheet::checkout(order(2)).order());
    EXPECT_EQ(MacSheet::checkout(order(2)).order()->quantity, 2);
}

// The spy's count runs on through the whole test: 1 after plans, 3 after two different teams, 5
// after the two buyIP sheets.
TEST(MacSheets, TellsObserversOnlyWhenTheSheetChanges) {
    MacSheets router;
    QSignalSpy changes(&router, &MacSheets::currentChanged);

    router.setCurrent(std::nullopt);
    EXPECT_EQ(changes.size(), 0) << "none over none";
    router.setCurrent(MacSheet::plans());
    router.setCurrent(MacSheet::plans());
    EXPECT_EQ(changes.size(), 1);

    router.setCurrent(MacSheet::team(team("t-1", 3)));
    router.setCurrent(MacSheet::team(team("t-1", 3)));
    router.setCurrent(MacSheet::team(team("t-1", 4)));
    EXPECT_EQ(changes.size(), 3);

    router.setCurrent(MacSheet::buyIP(false));
    router.setCurrent(MacSheet::buyIP(true));
    EXPECT_EQ(changes.size(), 5);
    EXPECT_EQ(router.current(), MacSheet::buyIP(true));

    // The sheet dismissed itself: the same sheet opens again.
    router.setCurrent(std::nullopt);
    // Counts as a change only because the router was cleared in between; set straight over the
    // same sheet it would be ignored. Clearing and opening add two, from 5 to 7.
    router.setCurrent(MacSheet::buyIP(true));
    EXPECT_EQ(changes.size(), 7);
}
