/*
 * Checks that router addresses are stored in one normal form and that a network seen now gets the
 * right verdict against a list of trusted entries. The helpers build the two sides of that
 * comparison, so the rows of the table differ only in name, routers and security. Expected
 * verdicts that carry a warning hold the network itself, and so the comparison covers the network
 * reported as well as the kind of warning.
 */
#include "TrustedNetworks/WiFiNetwork.h"
#include "TrustedNetworks/WiFiTrust.h"

#include "WiFi/WiFiReading.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Both addresses are already in normal form, so they can be compared with stored values as they
// stand. They differ only in the last byte, which makes them two routers that are easily confused.
const QString kRouterA = QStringLiteral("0a:0b:0c:0d:0e:0f");
const QString kRouterB = QStringLiteral("0a:0b:0c:0d:0e:10");

// Passing std::nullopt as the address gives a network whose router wasn't reported, which is a
// different case from a router that is known and not listed.
WiFiNetwork home(std::optional<QString> bssid, bool secured) {
    return WiFiNetwork(QStringLiteral("Home"), std::move(bssid), secured);
}

// An empty router list makes a name-only entry, and std::nullopt for security means it isn't known
// whether the network was secured when it was trusted. The date is the same in each entry, so no
// verdict here depends on it.
TrustedNetwork entry(const char* ssid, QList<QString> bssids, std::optional<bool> secured) {
    return TrustedNetwork{QString::fromUtf8(ssid), std::move(bssids), secured,
                          QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)};
}

} // namespace

TEST(WiFiNetwork, RouterAddressesAreNormalised) {
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"A:B:C:D:E:F", "0a:0b:0c:0d:0e:0f"},
        {"00:1A:2b:3C:4d:5E", "00:1a:2b:3c:4d:5e"},
        {"a4:2b:b0:0c:1d:9e", "a4:2b:b0:0c:1d:9e"},
        {"A4::2B:B0:C:1D:9E:", "a4:2b:b0:0c:1d:9e"}, // empty pieces dropped
        {"", ""},
        {":::", ""},
        {"ABC:1:23", "abc:01:23"}, // longer pieces kept as they are
    };
    // Each piece is lowercased and a single digit gets a leading zero: in the fourth row "C"
    // becomes "0c", while the doubled and the trailing colon add nothing to the result.
    for (const auto& c : cases) {
        EXPECT_EQ(WiFiNetwork::normalizeBSSID(QString::fromLatin1(c.given)), QString::fromLatin1(c.stored))
            << c.given;
        // The constructor has to normalise too, or a record built from a raw reading wouldn't
        // equal one built from a stored address.
        EXPECT_EQ(WiFiNetwork(QStringLiteral("x"), QString::fromLatin1(c.given), true).bssid,
                  QString::fromLatin1(c.stored))
            << "the record stores " << c.given << " normalised";
    }
    // A missing address stays missing and doesn't turn into an empty string.
    EXPECT_EQ(WiFiNetwork(QStringLiteral("x"), std::nullopt, true).bssid, std::nullopt);
    EXPECT_EQ(WiFiNetwork::fromReading({QStringLiteral("Home"), QStringLiteral("A:B:C:D:E:F"), true}),
              WiFiNetwork(QStringLiteral("Home"), kRouterA, true));
}

// Lost security outranks an unfamiliar router: router B, open now, against an entry secured on A
// gives lostSecurity. That check needs an entry whose security is true; with false or std::nullopt
// only the router can still raise a warning, and an empty router list accepts any router.
TEST(WiFiTrust, EvaluationTable) {
    const QList<TrustedNetwork> securedOnA{entry("Home", {kRouterA}, true)};
    const QList<TrustedNetwork> nameOnly{entry("Home", {}, std::nullopt)};
    const QList<TrustedNetwork> openOnA{entry("Home", {kRouterA}, false)};
    const struct {
        const char* name;
        WiFiNetwork network;
        QList<TrustedNetwork> list;
        WiFiTrust verdict;
    } cases[] = {
        {"empty list", home(kRouterA, true), {}, WiFiTrust::untrusted()},
        {"other name", home(kRouterA, true), {entry("Office", {kRouterA}, true)}, WiFiTrust::untrusted()},
        {"names are case-sensitive",
         home(kRouterA, true),
         {entry("home", {kRouterA}, true)},
         WiFiTrust::untrusted()},
        {"same router, secured", home(kRouterA, true), securedOnA, WiFiTrust::trusted()},
        {"other router, secured", home(kRouterB, true), securedOnA,
         WiFiTrust::unfamiliarRouter(home(kRouterB, true))},
        {"same router, open now", home(kRouterA, false), securedOnA,
         WiFiTrust::lostSecurity(home(kRouterA, false))},
        {"other router, open now", home(kRouterB, false), securedOnA,
         WiFiTrust::lostSecurity(home(kRouterB, false))},
        {"router not reported", home(std::nullopt, true), securedOnA, WiFiTrust::trusted()},
        {"router not reported, open now", home(std::nullopt, false), securedOnA,
         WiFiTrust::lostSecurity(home(std::nullopt, false))},
        {"name-only entry, any router", home(kRouterB, true), nameOnly, WiFiTrust::trusted()},
        {"name-only entry never loses security", home(kRouterB, false), nameOnly, WiFiTrust::trusted()},
        {"entry trusted open never loses security", home(kRouterA, false), openOnA, WiFiTrust::trusted()},
        {"entry trusted open, other router", home(kRouterB, false), openOnA,
         WiFiTrust::unfamiliarRouter(home(kRouterB, false))},
        {"only the first entry of a name decides",
         home(kRouterB, true),
         {entry("Home", {kRouterA}, true), entry("Home", {kRouterB}, true)},
         WiFiTrust::unfamiliarRouter(home(kRouterB, true))},
        {"router listed among several",
         home(kRouterB, true),
         {entry("Office", {}, true), entry("Home", {kRouterA, kRouterB}, true)},
         WiFiTrust::trusted()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WiFiTrust::evaluate(c.network, c.list), c.verdict) << c.name;
}

TEST(WiFiTrust, WarningsAreEqualOnlyForTheSameCaseAndNetwork) {
    EXPECT_EQ(WiFiTrust::unfamiliarRouter(home(kRouterA, true)),
              WiFiTrust::unfamiliarRouter(home(kRouterA, true)));
    EXPECT_NE(WiFiTrust::unfamiliarRouter(home(kRouterA, true)),
              WiFiTrust::unfamiliarRouter(home(kRouterB, true)));
    // The network is the same on both sides, so only the kind of warning can make them differ.
    EXPECT_NE(WiFiTrust::unfamiliarRouter(home(kRouterA, false)),
              WiFiTrust::lostSecurity(home(kRouterA, false)));
    EXPECT_NE(WiFiTrust::untrusted(), WiFiTrust::trusted());
    // Equal values must hash alike for use as keys in a QHash or QSet.
    EXPECT_EQ(qHash(WiFiTrust::lostSecurity(home(kRouterA, false))),
              qHash(WiFiTrust::lostSecurity(home(kRouterA, false))));
}
