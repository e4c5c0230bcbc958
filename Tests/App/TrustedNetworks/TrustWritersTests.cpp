/*
 * Checks how Wi-Fi networks enter and leave the trusted list in the preferences, and that the
 * stored copy follows. Entries are found by network name and collect the router addresses seen
 * under it, along with whether the network is secured and when it was first trusted. The tests
 * compare the list in memory, the stored list and the number of change signals, and two of them
 * also pass the list to the trust evaluation.
 */
#include "Preferences/Preferences.h"
#include "TrustedNetworks/TrustNetworkError.h"
#include "TrustedNetworks/WiFiNetwork.h"
#include "TrustedNetworks/WiFiTrust.h"

#include "Defaults/Defaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using corvane::platform::Defaults;

namespace {

const QString kSuite = QStringLiteral("group.test.trusted-networks");
const QString kKey = QStringLiteral("trustedNetworkList");
// The two addresses differ in the last byte only, 0f against 10, so a comparison that stops short
// of it would take them for one router.
const QString kRouterA = QStringLiteral("0a:0b:0c:0d:0e:0f");
const QString kRouterB = QStringLiteral("0a:0b:0c:0d:0e:10");
const QDateTime kFirst(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
const QDateTime kLater(QDate(2026, 4, 1), QTime(9, 30), Qt::UTC);

class TrustWritersTest : public ::testing::Test {
protected:
    // The suite is emptied before each test and not after it, so data left by an aborted run does
    // no harm.
    void SetUp() override {
        Defaults::removePersistentDomain(kSuite);
        suite = Defaults::suite(kSuite);
    }
    // Builds a new object over the same suite. Comparing its list with that of the first object
    // tells what was stored from what is only held in memory.
    std::unique_ptr<Preferences> open() { return std::make_unique<Preferences>(suite, ServerScope()); }

    Defaults* suite = nullptr;
};

WiFiNetwork home(std::optional<QString> bssid, bool secured = true) {
    return WiFiNetwork(QStringLiteral("Home"), std::move(bssid), secured);
}

} // namespace

TEST_F(TrustWritersTest, TrustingAddsAnEntryStoresItAndSignalsOnce) {
    const auto prefs = open();
    QSignalSpy changed(prefs.get(), &Preferences::trustedNetworkListChanged);
    // The router is given as A:B:C:D:E:F and expected as kRouterA: each part is put in lower case
    // and padded to two digits, so A becomes 0a.
    prefs->trust(WiFiNetwork(QStringLiteral("Home"), QStringLiteral("A:B:C:D:E:F"), true), kFirst);

    const QList<TrustedNetwork> expected{{QStringLiteral("Home"), {kRouterA}, true, kFirst}};
    EXPECT_EQ(prefs->trustedNetworkList(), expected);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(open()->trustedNetworkList(), expected) << "stored at once";
    EXPECT_FALSE(prefs->trustedNetworkList().first().needsDetails());
    EXPECT_EQ(WiFiTrust::evaluate(home(kRouterA), prefs->trustedNetworkList()), WiFiTrust::trusted());

    // Without a reported router the entry has none, and is appended after the others.
    prefs->trust(WiFiNetwork(QStringLiteral("Office"), std::nullopt, true), kLater);
    EXPECT_EQ(prefs->trustedNetworkList().last(),
              (TrustedNetwork{QStringLiteral("Office"), {}, true, kLater}));
    EXPECT_EQ(prefs->trustedNetworks(), (QStringList{"Home", "Office"}));
}

TEST_F(TrustWritersTest, TrustingAgainOnAnotherRouterAddsItAndKeepsTheFirstDate) {
    const auto prefs = open();
    // The first call sets the router and the date, the second adds kRouterB, and the last has no
    // router to add. The entry keeps kFirst, although the later calls pass kLater.
    prefs->trust(home(kRouterA), kFirst);
    prefs->trust(home(kRouterB), kLater);
    prefs->trust(home(kRouterA), kLater); // known router: not listed twice
    prefs->trust(home(std::nullopt), kLater);
    EXPECT_EQ(prefs->trustedNetworkList(),
              (QList<TrustedNetwork>{{QStringLiteral("Home"), {kRouterA, kRouterB}, true, kFirst}}));
    EXPECT_EQ(WiFiTrust::evaluate(home(kRouterB), prefs->trustedNetworkList()), WiFiTrust::trusted());
}

TEST_F(TrustWritersTest, TrustingANameOnlyEntryFillsInItsDetails) {
    // Stores the older form, bare names under a key of their own, before the preferences are
    // opened. Such entries come back without a security flag or date, and needsDetails() reports
    // that.
    suite->set(QStringList{QStringLiteral("Lab"), QStringLiteral("Home")}, QStringLiteral("trustedNetworks"));
    const auto prefs = open();
    ASSERT_TRUE(prefs->trustedNetworkList().last().needsDetails());

    prefs->trust(home(kRouterA), kFirst);
    // Lab was not trusted again, so its flag and date stay absent even after the list is stored in
    // the new form.
    const QList<TrustedNetwork> expected{{QStringLiteral("Lab"), {}, std::nullopt, std::nullopt},
                                         {QStringLiteral("Home"), {kRouterA}, true, kFirst}};
    EXPECT_EQ(prefs->trustedNetworkList(), expected) << "changed in place, the older entry kept";
    EXPECT_FALSE(prefs->trustedNetworkList().last().needsDetails());
    EXPECT_EQ(open()->trustedNetworkList(), expected) << "now stored in the new form";
}

TEST_F(TrustWritersTest, AnOpenNetworkIsRefusedAndNothingChanges) {
    const auto prefs = open();
    prefs->trust(home(kRouterA), kFirst);
    // The dereference relies on the trust() above having stored the list already.
    const QByteArray stored = *suite->data(kKey);
    QSignalSpy changed(prefs.get(), &Preferences::trustedNetworkListChanged);

    // The first network has the name of a trusted entry, the second the router address of one.
    // Neither match may let an open network in.
    for (const WiFiNetwork& network :
         {home(kRouterB, false), WiFiNetwork(QStringLiteral("Cafe"), kRouterA, false)}) {
        try {
            prefs->trust(network, kLater);
            // Reached only if trust() returned; a refusal leaves through the catch, and the loop
            // goes on to the next network.
            ADD_FAILURE() << "trusting the open " << network.ssid.toStdString() << " succeeded";
        } catch (const TrustNetworkError& error) {
            EXPECT_EQ(error, TrustNetworkError::openNetwork());
        }
    }
    EXPECT_EQ(suite->data(kKey), stored) << "byte for byte";
    EXPECT_EQ(prefs->trustedNetworkList(),
              (QList<TrustedNetwork>{{QStringLiteral("Home"), {kRouterA}, true, kFirst}}));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(TrustWritersTest, RemovingDropsEveryEntryOfTheNameAndKeepsTheOrder) {
    const auto prefs = open();
    const TrustedNetwork a{QStringLiteral("A"), {}, true, kFirst};
    const TrustedNetwork b{QStringLiteral("B"), {kRouterA}, true, kFirst};
    const TrustedNetwork c{QStringLiteral("C"), {}, std::nullopt, std::nullopt};
    // B is listed on both sides of C, so a removal that stops at the first match would leave one
    // behind.
    prefs->setTrustedNetworkList({a, b, c, b});
    // Watches from here on, so setting up the list is not counted and dropping both entries has to
    // give a single signal.
    QSignalSpy changed(prefs.get(), &Preferences::trustedNetworkListChanged);

    prefs->removeTrustedNetwork(QStringLiteral("B"));
    EXPECT_EQ(prefs->trustedNetworkList(), (QList<TrustedNetwork>{a, c}));
    EXPECT_EQ(open()->trustedNetworkList(), (QList<TrustedNetwork>{a, c}));
    EXPECT_EQ(changed.count(), 1);

    // A name not in the list still rewrites the list, and an unreadable stored copy heals.
    suite->set(QByteArray("not json"), kKey);
    // The stored copy is broken now, but this object still holds A and C and writes them out
    // whole. Its own list does not change, so the signal count stays at 1.
    prefs->removeTrustedNetwork(QStringLiteral("Z"));
    EXPECT_EQ(open()->trustedNetworkList(), (QList<TrustedNetwork>{a, c}));
    EXPECT_EQ(changed.count(), 1);
}
