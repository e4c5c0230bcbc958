/*
 * Checks when a look for a faster location after a network change makes an offer, and what it
 * leaves behind. The tests script the prober's replies, set the fixture's network, run the check
 * and read back the offer, the recorded network and the prober's calls. An offer needs a score
 * below half of the connected location's. A check that measures replaces the earlier offer, while
 * one that does not measure leaves it alone. Checks and connects share one cache, so a check's
 * results serve the next choice.
 */
#include "SmartLocationFixture.h"

#include <QSignalSpy>

using namespace corvane;
using namespace corvane::test;

using FasterLocation = SmartLocationFixture;

TEST_F(FasterLocation, OfferTable) {
    const Location a = place("a", 1), b = place("b", 2);
    Location degradedB = b;
    degradedB.status = Location::Status::degraded;
    // Without a probe there is no endpoint to measure, which is how the last case keeps the
    // connected location out of the probing.
    Location unprobedA = a;
    unprobedA.probe.reset();
    const struct {
        const char* name;
        Location current;
        QList<Location> locations;
        ProbeResults answers;
        // The expected order matters: listed locations come first, and a connected location
        // missing from the list is added at the end.
        QStringList probed;
        // The limit is strict: against 30, a score of 14.9 is offered and 15 is not. Against 100,
        // the degraded location's 5 ms is not offered, so its penalty lifts it to at least 50. The
        // busy location's 25 ms must score above 34, because 17 is offered against it; on round
        // trips alone half would be 12.5.
        const char* offered; // nullptr: none
    } cases[] = {
        {"less than half the score",
         a,
         {a, b},
         {{"a", replies({30})}, {"b", replies({14.9})}},
         {"a", "b"},
         "b"},
        {"exactly half the score",
         a,
         {a, b},
         {{"a", replies({30})}, {"b", replies({15})}},
         {"a", "b"},
         nullptr},
        {"the connected location is best",
         a,
         {a, b},
         {{"a", replies({10})}, {"b", replies({30})}},
         {"a", "b"},
         nullptr},
        {"the connected location is silent", a, {a, b}, {{"b", replies({10})}}, {"a", "b"}, nullptr},
        {"a degraded location pays its penalty",
         a,
         {a, degradedB},
         {{"a", replies({100})}, {"b", replies({5})}},
         {"a", "b"},
         nullptr},
        {"a busy connected location scores worse",
         a,
         {a, b},
         {{"a", replies({25}, 90)}, {"b", replies({17})}},
         {"a", "b"},
         "b"},
        {"an unlisted connected location is measured too",
         a,
         {b},
         {{"a", replies({60})}, {"b", replies({20})}},
         {"b", "a"},
         "b"},
        {"an unlisted connected location without an endpoint is not",
         unprobedA,
         {b},
         {{"a", replies({60})}, {"b", replies({20})}},
         {"b"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the recorded network, so each case counts as a change although `network` stays
        // the same. Without it only the first case would measure.
        model->reset();
        // Set after the reset, which would clear it. It makes the cases without an offer prove
        // that the old one was withdrawn.
        model->setFasterLocation(place("earlier")); // replaced by every check that measures
        prober->calls.clear();
        prober->answers = c.answers;
        lookForFasterLocation(c.current, c.locations);
        ASSERT_EQ(prober->calls.size(), 1);
        EXPECT_EQ(prober->calls.first(), c.probed);
        EXPECT_EQ(model->fasterLocation() ? model->fasterLocation()->code : QString(),
                  c.offered ? QString::fromLatin1(c.offered) : QString());
        EXPECT_EQ(model->connectedNetwork(), network);
    }
}

TEST_F(FasterLocation, OnlyAChangedNetworkIsMeasured) {
    const Location a = place("a", 1), b = place("b", 2);
    prober->answers = {{"a", replies({40})}, {"b", replies({10})}};
    choose({a, b}); // made on wlan0
    ASSERT_EQ(prober->calls.size(), 1);
    // Put there by hand, so that a check which skips measuring can be seen to leave it.
    model->setFasterLocation(a);

    lookForFasterLocation(b, {a, b});
    // Differs from wifi() only in carrying an interface object; name and type decide whether the
    // network changed.
    network = PhysicalNetwork{platform::NetworkInterface{}, QStringLiteral("wlan0"), QStringLiteral("wifi")};
    lookForFasterLocation(b, {a, b});
    network.reset();
    lookForFasterLocation(b, {a, b});
    EXPECT_EQ(prober->calls.size(), 1) << "the same interface name and type, or none, is no change";
    EXPECT_EQ(model->fasterLocation(), a);
    EXPECT_EQ(model->connectedNetwork(), wifi());

    // A fallback plan measures nothing but still records the new network.
    network = wired();
    Location startingA = a;
    startingA.capacity = Location::Capacity::starting;
    // The only listed location is still starting, so there is no candidate. The connected one is
    // then not measured either, even though it has an endpoint.
    lookForFasterLocation(b, {startingA});
    EXPECT_EQ(prober->calls.size(), 1);
    EXPECT_EQ(model->connectedNetwork(), wired());
    EXPECT_EQ(model->fasterLocation(), a);
}

TEST_F(FasterLocation, ACheckMeasuresAfreshAndRefreshesTheCache) {
    const Location a = place("a", 1), b = place("b", 2);
    prober->answers = {{"a", replies({10})}, {"b", replies({30})}};
    choose({a, b});
    // The new interface name makes this a change, while the cache key still matches the entry from
    // the choice above. Those old results (10 against 30) would give no offer; the fresh ones do,
    // since 12 is below half of 50.
    network = wifi("wlan1"); // same Wi-Fi name, so the same key
    prober->answers = {{"a", replies({50})}, {"b", replies({12})}};
    QSignalSpy offered(model.get(), &SmartLocationModel::fasterLocationChanged);
    lookForFasterLocation(a, {a, b});
    EXPECT_EQ(prober->calls.size(), 2) << "cached results are never used for a check";
    EXPECT_EQ(model->fasterLocation(), b);
    EXPECT_EQ(offered.count(), 1);
    EXPECT_TRUE(log.linesOf(QStringLiteral("com.hollin.corvanevpn.test.smart-location"))
                    .contains(QStringLiteral("a faster location is available after a network change: b")));

    // The next connect on this network uses what the check measured.
    network = wifi();
    // Choosing b proves that the check overwrote the entry: the first results would have picked a.
    EXPECT_EQ(choose({a, b}), b);
    EXPECT_EQ(prober->calls.size(), 2);
    EXPECT_EQ(model->fasterLocation(), std::nullopt) << "a choice withdraws the offer";
}

TEST_F(FasterLocation, DismissingWithdrawsTheOfferOnce) {
    model->setFasterLocation(place("b"));
    // Attached after the offer is set, so it counts only the withdrawal. The second dismissal
    // finds no offer and sends no notice.
    QSignalSpy changed(model.get(), &SmartLocationModel::fasterLocationChanged);
    model->dismissFasterLocation();
    model->dismissFasterLocation();
    EXPECT_EQ(model->fasterLocation(), std::nullopt);
    EXPECT_EQ(changed.count(), 1);
}
