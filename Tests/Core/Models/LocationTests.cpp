/*
 * Covers the location record: its names, its availability, its equality, the JSON of its probe and
 * the operations that rework its capacity. One completely filled location is the base, and tests
 * alter fields of a fresh copy. The capacity of the free pool is an optional field next to the
 * main one. The free tier view copies it into the main field, while a capacity update writes to
 * one of the two, depending on the tier and on whether the entry has a free pool.
 */
#include "Models/Location.h"

#include "Coding/Json.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace corvane;
using Capacity = Location::Capacity;

namespace {

// Main capacity (on demand) and free capacity (ready) differ, and the limited flag is set, so a
// test can see when one is copied over the other or the flag is cleared.
Location lagos() {
    return Location{.code = QStringLiteral("ng-los"),
                    .country = QStringLiteral("Nigeria"),
                    .countryCode = QStringLiteral("NG"),
                    .city = QStringLiteral("Lagos"),
                    .status = Location::Status::online,
                    .load = Location::Load::medium,
                    .capacity = Capacity::onDemand,
                    .supportsDedicated = true,
                    .freeTier = true,
                    .freeCapacity = Capacity::ready,
                    .limitedCapacity = true,
                    .probe = LocationProbe{QStringLiteral("probe.example"), 51820},
                    .distanceRank = 3,
                    .residential = ResidentialOffer{true, QStringLiteral("HomeNet")}};
}

} // namespace

TEST(Location, NamesAvailabilityAndIdentity) {
    Location location = lagos();
    EXPECT_EQ(location.id(), QStringLiteral("ng-los"));
    EXPECT_EQ(location.displayName(), QStringLiteral("Lagos, Nigeria"));
    EXPECT_EQ(location.shortName(), QStringLiteral("Lagos, NG"));
    location.city.clear();
    EXPECT_EQ(location.displayName(), QStringLiteral(", Nigeria")) << "joined as they are, no trimming";

    // On demand and starting still count as available, and so does a degraded server. Maintenance
    // or unavailable capacity is each enough on its own to rule a location out.
    const std::tuple<Location::Status, Capacity, bool> availability[] = {
        {Location::Status::online, Capacity::ready, true},
        {Location::Status::degraded, Capacity::onDemand, true},
        {Location::Status::online, Capacity::starting, true},
        {Location::Status::maintenance, Capacity::ready, false},
        {Location::Status::online, Capacity::unavailable, false},
    };
    for (const auto& [status, capacity, available] : availability) {
        location.status = status;
        location.capacity = capacity;
        EXPECT_EQ(location.isAvailable(), available)
            << rawValue(status).toStdString() << " " << rawValue(capacity).toStdString();
    }

    Location busier = lagos();
    busier.load = Location::Load::high;
    EXPECT_NE(busier, lagos()) << "live state is part of equality";
    EXPECT_EQ(busier.id(), lagos().id());
    EXPECT_EQ(qHash(lagos()), qHash(lagos()));
    // The two equal copies merge, while busier stays although it has the same ID. A set of
    // locations can therefore hold one place twice, in different live states.
    EXPECT_EQ(QSet<Location>({lagos(), lagos(), busier}).size(), 2);
}

TEST(Location, EnumerationsAcceptOnlyTheirExactRawValues) {
    EXPECT_EQ(fromRawValue<Capacity>(u"on_demand"), Capacity::onDemand);
    EXPECT_EQ(rawValue(Capacity::onDemand), QStringLiteral("on_demand"));
    // Neither the enumerator name, another case nor a trailing space is accepted, and maintenance
    // belongs to Status, not to Capacity.
    for (const char16_t* text : {u"onDemand", u"Ready", u"ready ", u"", u"maintenance"})
        EXPECT_FALSE(fromRawValue<Capacity>(text)) << QString::fromUtf16(text).toStdString();
    EXPECT_EQ(fromRawValue<Location::Status>(u"maintenance"), Location::Status::maintenance);
    EXPECT_FALSE(fromRawValue<Location::Status>(u"Online"));
    EXPECT_EQ(allCases<Location::Load>(),
              (QList<Location::Load>{Location::Load::low, Location::Load::medium, Location::Load::high}));
}

TEST(Location, FreeTierViewSwapsInTheFreePoolAndClearsTheFallback) {
    const Location view = lagos().forFreeTier();
    EXPECT_EQ(view.capacity, Capacity::ready);
    EXPECT_EQ(view.freeCapacity, Capacity::ready);
    EXPECT_FALSE(view.limitedCapacity);
    // Comparing with a base copy changed in exactly two fields would expose a change to any other
    // compared field.
    Location expected = lagos();
    expected.capacity = Capacity::ready;
    expected.limitedCapacity = false;
    EXPECT_EQ(view, expected) << "nothing else changes";

    // Without a free pool the main capacity stays on demand, but the limited flag is cleared all
    // the same.
    Location paidOnly = lagos();
    paidOnly.freeCapacity.reset();
    const Location paidView = paidOnly.forFreeTier();
    EXPECT_EQ(paidView.capacity, Capacity::onDemand);
    EXPECT_FALSE(paidView.limitedCapacity);
}

TEST(Location, UpdatingCapacityTakesOnlyTheCapacityFromTheWarmedCopy) {
    // The warmed copy holds starting and unavailable, the entry on demand and ready. All four
    // values differ, so each result below shows which field it came from. Load and city differ too
    // and must not come across.
    Location warmed = lagos();
    warmed.capacity = Capacity::starting;
    warmed.freeCapacity = Capacity::unavailable;
    warmed.load = Location::Load::high;
    warmed.city = QStringLiteral("Elsewhere");
    Location warmedWithoutFree = warmed;
    warmedWithoutFree.freeCapacity.reset();

    struct Case {
        const char* name;
        std::optional<Capacity> entryFree;
        Location warmed;
        bool freeTier;
        Capacity capacity;
        std::optional<Capacity> freeCapacity;
    };
    // On the free tier the update goes to the free pool and leaves the main capacity on demand. If
    // the warmed copy has no free pool, its main capacity (starting) is written there instead. An
    // entry without a free pool takes the update in its main field and does not gain a pool. The
    // paid case changes the main field and keeps the free pool at ready.
    const Case cases[] = {
        {"free tier: the free pool", Capacity::ready, warmed, true, Capacity::onDemand,
         Capacity::unavailable},
        {"free tier, warmed without a free pool", Capacity::ready, warmedWithoutFree, true,
         Capacity::onDemand, Capacity::starting},
        {"free tier, entry without a free pool", std::nullopt, warmed, true, Capacity::starting,
         std::nullopt},
        {"paid", Capacity::ready, warmed, false, Capacity::starting, Capacity::ready},
    };
    for (const auto& c : cases) {
        Location entry = lagos();
        entry.freeCapacity = c.entryFree;
        const Location updated = entry.updatingCapacity(c.warmed, c.freeTier);
        EXPECT_EQ(updated.capacity, c.capacity) << c.name;
        EXPECT_EQ(updated.freeCapacity, c.freeCapacity) << c.name;
        EXPECT_EQ(updated.load, entry.load) << c.name;
        EXPECT_EQ(updated.city, entry.city) << c.name;
    }
}

TEST(Location, UpdatingCapacityInAListReplacesEveryEntryOfTheCode) {
    Location other = lagos();
    other.code = QStringLiteral("gh-acc");
    // The same code appears twice with another between, so an update that stopped at the first
    // match would leave the last entry on demand.
    const QList<Location> list{lagos(), other, lagos()};
    Location warmed = lagos();
    warmed.capacity = Capacity::ready;

    const QList<Location> updated = Location::updatingCapacity(list, QStringLiteral("ng-los"), warmed, false);
    // A wrong size has to end the test here, because the lines below index the list.
    ASSERT_EQ(updated.size(), 3);
    EXPECT_EQ(updated[0].capacity, Capacity::ready);
    EXPECT_EQ(updated[1], other);
    EXPECT_EQ(updated[2].capacity, Capacity::ready);

    // The warmed copy still has the code ng-los, yet nothing changes: the code argument selects
    // the entries, not the copy.
    EXPECT_EQ(Location::updatingCapacity(list, QStringLiteral("nowhere"), warmed, false), list);
}

TEST(LocationProbe, JsonRequiresAHostAndAPortInRange) {
    using coding::decodeJsonBytes;
    // 65535 is the highest port that fits in 16 bits, and the unknown key is ignored.
    EXPECT_EQ(decodeJsonBytes<LocationProbe>(R"({"host":"p.example","port":65535,"extra":1})"),
              (LocationProbe{QStringLiteral("p.example"), 65535}));
    EXPECT_EQ(
        coding::encodeJson(LocationProbe{QStringLiteral("p.example"), 0}).toObject(),
        (QJsonObject{{QStringLiteral("host"), QStringLiteral("p.example")}, {QStringLiteral("port"), 0}}));
    // A port of 70000 must be refused and not cut to 16 bits, which would turn it into 70000 -
    // 65536 = 4464. A number given as text is not converted either.
    for (const char* json :
         {R"({"host":"p.example","port":70000})", R"({"host":"p.example","port":-1})", R"({"port":80})",
          R"({"host":7,"port":80})", R"({"host":"p.example"})", R"({"host":"p.example","port":"80"})"})
        EXPECT_THROW(decodeJsonBytes<LocationProbe>(json), coding::DecodingError) << json;
}
