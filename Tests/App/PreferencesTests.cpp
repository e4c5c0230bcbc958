/*
 * Checks how preferences are loaded from a Defaults suite, written back to it and announced by
 * signals. The tests share one pattern: seed raw values or call setters on one Preferences object,
 * inspect the stored keys, then open a second object on the same suite to see what a later start
 * would load. Some keys carry a suffix made from the server scope while others are shared by all
 * servers, so the scope passed to open() decides which values an object sees. The fixture empties
 * the suite before each test and puts the main bundle back afterwards.
 */
#include "Preferences/Preferences.h"

#include "Bundle/Bundle.h"
#include "Defaults/Defaults.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <memory>

using namespace corvane;
using corvane::platform::Bundle;
using corvane::platform::Defaults;

namespace {

const QString kSuite = QStringLiteral("group.test.preferences");
const ServerScope kStaging(QUrl(QStringLiteral("https://staging.example.com:8443/v1")));
const QString kStagingSuffix = QStringLiteral(".staging.example.com:8443");

ConnectTarget loc(const char* code) {
    return ConnectTarget::location(QString::fromLatin1(code));
}

class PreferencesTest : public ::testing::Test {
protected:
    // The domain is emptied before the suite is fetched, so a test does not depend on what an
    // earlier one left stored.
    void SetUp() override {
        Defaults::removePersistentDomain(kSuite);
        suite = Defaults::suite(kSuite);
    }
    // Runs after a failed assertion too, so a replaced main bundle does not reach the next test.
    void TearDown() override { Bundle::setMain(savedBundle); }

    // Objects opened in one test share the same suite, so a second one reads what the first wrote.
    // The default scope adds no suffix to the keys.
    std::unique_ptr<Preferences> open(const ServerScope& scope = {}) {
        return std::make_unique<Preferences>(suite, scope);
    }
    // Registered defaults do not appear here, only stored values; the fresh-store test relies on
    // that. The order is not fixed, so sort before comparing.
    QStringList storedKeys() const { return suite->dictionaryRepresentation().keys(); }

    Defaults* suite = nullptr;
    // Taken when the fixture is constructed, before a test body can replace the main bundle.
    Bundle savedBundle = Bundle::main();
};

// One row of the table below: the stored key, the value without a stored one, and member pointers
// to getter, setter and signal, so one loop can test each setting the same way. The last field
// says whether a change must also raise connectionSettingsChanged.
struct BoolSetting {
    const char* key;
    bool fallback;
    bool (Preferences::*get)() const;
    void (Preferences::*set)(bool);
    void (Preferences::*changed)();
    bool inConnectionSettings;
};

// A new Boolean setting is covered by the two loops over this table once it has a row here. The
// key is the literal stored name, so renaming it would orphan values already saved.
const BoolSetting kBoolSettings[] = {
    {"openAtLogin", true, &Preferences::openAtLogin, &Preferences::setOpenAtLogin,
     &Preferences::openAtLoginChanged, false},
    {"showInMenuBar", true, &Preferences::showInMenuBar, &Preferences::setShowInMenuBar,
     &Preferences::showInMenuBarChanged, false},
    {"showInDock", false, &Preferences::showInDock, &Preferences::setShowInDock,
     &Preferences::showInDockChanged, false},
    {"notifications", true, &Preferences::notifications, &Preferences::setNotifications,
     &Preferences::notificationsChanged, false},
    {"hideDataUsage", false, &Preferences::hideDataUsage, &Preferences::setHideDataUsage,
     &Preferences::hideDataUsageChanged, false},
    {"autoConnect", true, &Preferences::autoConnect, &Preferences::setAutoConnect,
     &Preferences::autoConnectChanged, true},
    {"killSwitch", true, &Preferences::killSwitch, &Preferences::setKillSwitch,
     &Preferences::killSwitchChanged, true},
    {"useCorvaneDNS", true, &Preferences::useCorvaneDNS, &Preferences::setUseCorvaneDNS,
     &Preferences::useCorvaneDNSChanged, true},
    {"allowLocalNetwork", true, &Preferences::allowLocalNetwork, &Preferences::setAllowLocalNetwork,
     &Preferences::allowLocalNetworkChanged, true},
    {"crashReports", true, &Preferences::crashReports, &Preferences::setCrashReports,
     &Preferences::crashReportsChanged, false},
    {"showRecentBlocks", false, &Preferences::showRecentBlocks, &Preferences::setShowRecentBlocks,
     &Preferences::showRecentBlocksChanged, false},
    {"betaUpdates", false, &Preferences::betaUpdates, &Preferences::setBetaUpdates,
     &Preferences::betaUpdatesChanged, false},
};

} // namespace

// The getters must answer from the defaults without storing them: a read that wrote its fallback
// would show up in the final check for stored keys.
TEST_F(PreferencesTest, AFreshStoreGivesTheDefaultsAndStaysEmpty) {
    const auto prefs = open(kStaging);
    for (const BoolSetting& s : kBoolSettings)
        EXPECT_EQ(((*prefs).*(s.get))(), s.fallback) << s.key;
    EXPECT_EQ(prefs->appearance(), Appearance::system);
    EXPECT_TRUE(prefs->pinnedDedicatedIPs().isEmpty());
    EXPECT_TRUE(prefs->favouriteLocations().isEmpty());
    EXPECT_TRUE(prefs->recents().isEmpty());
    EXPECT_EQ(prefs->lastTarget(), std::nullopt);
    EXPECT_TRUE(prefs->trustedNetworkList().isEmpty());
    EXPECT_TRUE(storedKeys().isEmpty()) << "registering the defaults writes nothing";
}

TEST_F(PreferencesTest, EachBooleanSettingHasItsKeyDefaultAndSignal) {
    for (const BoolSetting& s : kBoolSettings) {
        const QString key = QString::fromLatin1(s.key);
        // A new object and new spies for each row keep the counts at zero when the row starts. It
        // is opened for staging although the keys below have no suffix, which shows that Boolean
        // settings are not kept per server.
        const auto prefs = open(kStaging);
        QSignalSpy changed(prefs.get(), s.changed);
        QSignalSpy settings(prefs.get(), &Preferences::connectionSettingsChanged);

        // An equal value is written again but tells nobody.
        ((*prefs).*(s.set))(s.fallback);
        EXPECT_EQ(suite->object(key), QVariant(s.fallback)) << s.key;
        EXPECT_EQ(changed.count(), 0) << s.key;

        ((*prefs).*(s.set))(!s.fallback);
        EXPECT_EQ(changed.count(), 1) << s.key;
        // The count also covers the equal write above, so a connection setting must signal once
        // for the two calls together.
        EXPECT_EQ(settings.count(), s.inConnectionSettings ? 1 : 0) << s.key;
        EXPECT_EQ(suite->object(key), QVariant(!s.fallback)) << "shared by all servers: " << s.key;
        // Opened with the default scope, so this reads what the staging object stored. The
        // temporary object lives until the end of the statement, long enough for the getter call.
        EXPECT_EQ(((*open()).*(s.get))(), !s.fallback) << "loaded again: " << s.key;
    }
}

TEST_F(PreferencesTest, StoredValuesOfOtherKindsReadAsTheSystemReadsThem) {
    // Each stored value reads as the opposite of its setting's default: showInDock defaults to
    // false, killSwitch and notifications to true. A load that ignored the value and used the
    // default would therefore fail all three checks.
    suite->set(QStringLiteral("YES"), QStringLiteral("showInDock"));
    suite->set(0, QStringLiteral("killSwitch"));
    suite->set(QByteArray("1"), QStringLiteral("notifications"));
    const auto prefs = open();
    EXPECT_TRUE(prefs->showInDock());
    EXPECT_FALSE(prefs->killSwitch());
    EXPECT_FALSE(prefs->notifications()) << "a stored value of no Boolean kind is false, not the default";
}

TEST_F(PreferencesTest, AppearanceByExactRawValue) {
    // The match is exact in case and in type: "Dark" is not "dark", and the bytes of "dark" are
    // not a string. What does not match falls back to system, as does an empty variant.
    const std::pair<QVariant, Appearance> cases[] = {
        {QStringLiteral("dark"), Appearance::dark},   {QStringLiteral("light"), Appearance::light},
        {QStringLiteral("Dark"), Appearance::system}, {QStringLiteral("auto"), Appearance::system},
        {QByteArray("dark"), Appearance::system},     {QVariant(), Appearance::system},
    };
    for (const auto& [stored, expected] : cases) {
        suite->set(stored, QStringLiteral("appearance"));
        EXPECT_EQ(open()->appearance(), expected) << stored.toString().toStdString();
    }
    const auto prefs = open();
    QSignalSpy changed(prefs.get(), &Preferences::appearanceChanged);
    // The last case left the appearance at system, so the first call is a change and the second is
    // not: one signal.
    prefs->setAppearance(Appearance::light);
    prefs->setAppearance(Appearance::light);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(suite->string(QStringLiteral("appearance")), QStringLiteral("light"));

    EXPECT_EQ(allCases<Appearance>(),
              (QList<Appearance>{Appearance::system, Appearance::light, Appearance::dark}));
    EXPECT_EQ(title(Appearance::system), QStringLiteral("System"));
    EXPECT_EQ(title(Appearance::light), QStringLiteral("Light"));
    EXPECT_EQ(title(Appearance::dark), QStringLiteral("Dark"));
}

TEST_F(PreferencesTest, PerServerKeysCarryTheScopeSuffix) {
    for (const auto& [scope, suffix] :
         {std::pair{ServerScope(), QString()}, std::pair{kStaging, kStagingSuffix}}) {
        // Without this the unsuffixed keys of the first pass would still be there in the second
        // and break the exact comparison.
        Defaults::removePersistentDomain(kSuite);
        const auto prefs = open(scope);
        prefs->insertPinnedDedicatedIP(QStringLiteral("d1"));
        prefs->insertFavouriteLocation(QStringLiteral("nl-ams"));
        prefs->remember(loc("nl-ams"));
        prefs->setTrustedNetworkList({TrustedNetwork{QStringLiteral("Home"), {}, true, std::nullopt}});
        // Pins, recents and the last target belong to one server. Favourites and trusted networks
        // keep the bare key for every scope.
        QStringList expected{QStringLiteral("pinnedDedicatedIPs") + suffix,
                             QStringLiteral("favouriteLocations"), QStringLiteral("recents") + suffix,
                             QStringLiteral("lastTarget") + suffix, QStringLiteral("trustedNetworkList")};
        QStringList keys = storedKeys();
        expected.sort();
        keys.sort();
        EXPECT_EQ(keys, expected) << suffix.toStdString();
    }

    // Another server finds its own lists untouched; the shared ones are the same.
    const auto other = open(ServerScope(QUrl(QStringLiteral("https://other.example.com/v1"))));
    EXPECT_TRUE(other->pinnedDedicatedIPs().isEmpty());
    EXPECT_TRUE(other->recents().isEmpty());
    EXPECT_EQ(other->lastTarget(), std::nullopt);
    EXPECT_EQ(other->favouriteLocations(), QSet<QString>{QStringLiteral("nl-ams")});
    EXPECT_EQ(other->trustedNetworks(), QStringList{QStringLiteral("Home")});
    const auto same = open(kStaging);
    EXPECT_EQ(same->recents(), QList<ConnectTarget>{loc("nl-ams")});
    EXPECT_EQ(same->pinnedDedicatedIPs(), QSet<QString>{QStringLiteral("d1")});
}

TEST_F(PreferencesTest, RememberKeepsFiveNewestDistinctTargets) {
    const auto prefs = open(kStaging);
    // Six targets go in and five stay. Each new one goes to the front, so "a", the oldest, drops
    // off the end.
    for (const char* code : {"a", "b", "c", "d", "e", "f"})
        prefs->remember(loc(code));
    EXPECT_EQ(prefs->recents(), (QList<ConnectTarget>{loc("f"), loc("e"), loc("d"), loc("c"), loc("b")}));
    // A target already in the list moves to the front instead of being added twice: f e d c b
    // becomes c f e d b, still five long, so nothing drops off.
    prefs->remember(loc("c"));
    EXPECT_EQ(prefs->recents(), (QList<ConnectTarget>{loc("c"), loc("f"), loc("e"), loc("d"), loc("b")}));
    EXPECT_EQ(prefs->lastTarget(), loc("c"));

    // The same target again tells nobody but writes both keys again.
    suite->removeObject(QStringLiteral("recents") + kStagingSuffix);
    suite->removeObject(QStringLiteral("lastTarget") + kStagingSuffix);
    QSignalSpy recents(prefs.get(), &Preferences::recentsChanged);
    QSignalSpy last(prefs.get(), &Preferences::lastTargetChanged);
    prefs->remember(loc("c"));
    EXPECT_EQ(recents.count(), 0);
    EXPECT_EQ(last.count(), 0);
    EXPECT_EQ(open(kStaging)->recents(), prefs->recents());
    EXPECT_EQ(open(kStaging)->lastTarget(), loc("c"));
}

TEST_F(PreferencesTest, TargetsAreStoredAsJson) {
    const auto prefs = open();
    prefs->setRecents(
        {ConnectTarget::smart(), ConnectTarget::dedicatedIP(QStringLiteral("d1"), QStringLiteral("x"))});
    // Each target is an object with one key naming its kind, whose value holds the details; smart
    // has none and stores {}. The comparison is on exact bytes, so spacing and key order count.
    EXPECT_EQ(suite->data(QStringLiteral("recents")),
              R"([{"smart":{}},{"dedicatedIP":{"id":"d1","locationCode":"x"}}])");
    prefs->setLastTarget(loc("x"));
    EXPECT_EQ(suite->data(QStringLiteral("lastTarget")), R"({"location":{"code":"x"}})");
    // Clearing the target stores a JSON null instead of removing the key, and that null loads as
    // no target.
    prefs->setLastTarget(std::nullopt);
    EXPECT_EQ(suite->data(QStringLiteral("lastTarget")), "null");
    EXPECT_EQ(open()->lastTarget(), std::nullopt);
}

TEST_F(PreferencesTest, UnreadableListsLoadEmpty) {
    // The four values break in different ways: a location without its code, an object naming two
    // kinds at once, an array mixing a string with a number, and a plain string where an array
    // belongs.
    suite->set(QByteArray(R"([{"smart":{}},{"location":{}}])"), QStringLiteral("recents"));
    suite->set(QByteArray(R"({"smart":{},"location":{"code":"x"}})"), QStringLiteral("lastTarget"));
    suite->set(QVariantList{QStringLiteral("d1"), 2}, QStringLiteral("pinnedDedicatedIPs"));
    suite->set(QStringLiteral("nl-ams"), QStringLiteral("favouriteLocations"));
    const auto prefs = open();
    EXPECT_TRUE(prefs->recents().isEmpty()) << "one bad element spoils the whole list";
    EXPECT_EQ(prefs->lastTarget(), std::nullopt);
    EXPECT_TRUE(prefs->pinnedDedicatedIPs().isEmpty());
    EXPECT_TRUE(prefs->favouriteLocations().isEmpty());

    // The load neither reorders nor trims what it finds.
    suite->set(QByteArray(R"([{"smart":{}},{"smart":{}}])"), QStringLiteral("recents"));
    // Two equal targets survive the load, although remember() would not have stored them; the rule
    // of distinct entries applies when a target is remembered, not when the list is read.
    EXPECT_EQ(open()->recents(), (QList<ConnectTarget>{ConnectTarget::smart(), ConnectTarget::smart()}));
}

TEST_F(PreferencesTest, ChangesInPlaceSignalOnlyWhatChangedAndWriteTheSet) {
    const auto prefs = open(kStaging);
    QSignalSpy pins(prefs.get(), &Preferences::pinnedDedicatedIPsChanged);
    QSignalSpy favourites(prefs.get(), &Preferences::favouriteLocationsChanged);
    prefs->insertPinnedDedicatedIP(QStringLiteral("d1"));
    prefs->insertPinnedDedicatedIP(QStringLiteral("d2"));
    prefs->insertPinnedDedicatedIP(QStringLiteral("d2"));
    prefs->removePinnedDedicatedIP(QStringLiteral("d1"));
    prefs->insertFavouriteLocation(QStringLiteral("x"));
    prefs->removeFavouriteLocation(QStringLiteral("y"));
    // Adding d1 and d2 gives two signals, the second d2 none, removing d1 the third.
    EXPECT_EQ(pins.count(), 3) << "a pin already there changes nothing";
    EXPECT_EQ(favourites.count(), 1) << "removing what is not there changes nothing";
    // The pins are stored as an array, and a set has no fixed order; with one pin left the
    // comparison does not depend on it.
    EXPECT_EQ(suite->array(QStringLiteral("pinnedDedicatedIPs") + kStagingSuffix),
              QVariantList{QStringLiteral("d2")});
    EXPECT_EQ(open(kStaging)->favouriteLocations(), QSet<QString>{QStringLiteral("x")});

    // Whole-set writes compare as sets.
    prefs->setPinnedDedicatedIPs({QStringLiteral("d2")});
    EXPECT_EQ(pins.count(), 3);
    prefs->setPinnedDedicatedIPs({});
    EXPECT_EQ(pins.count(), 4);
}

TEST_F(PreferencesTest, OldTrustedNamesAreMigratedWithoutWriting) {
    // The old key holds bare names. Each becomes an entry with nothing but its name, and the
    // duplicate "Home" stays, so the order and number of the names survive.
    suite->set(QStringList{QStringLiteral("Home"), QStringLiteral("Home"), QStringLiteral("Lab")},
               QStringLiteral("trustedNetworks"));
    const auto prefs = open();
    ASSERT_EQ(prefs->trustedNetworkList().size(), 3);
    for (const TrustedNetwork& network : prefs->trustedNetworkList()) {
        EXPECT_TRUE(network.needsDetails());
        EXPECT_EQ(network.secured, std::nullopt);
        EXPECT_TRUE(network.bssids.isEmpty());
        EXPECT_EQ(network.addedAt, std::nullopt);
    }
    EXPECT_EQ(prefs->trustedNetworks(), (QStringList{"Home", "Home", "Lab"}));
    EXPECT_FALSE(suite->object(QStringLiteral("trustedNetworkList")));

    QList<TrustedNetwork> list = prefs->trustedNetworkList();
    list.removeLast();
    prefs->setTrustedNetworkList(list);
    EXPECT_TRUE(suite->data(QStringLiteral("trustedNetworkList")));
    EXPECT_TRUE(suite->object(QStringLiteral("trustedNetworks"))) << "the old key stays";
    // The old key still lists "Lab", so its absence here proves that the new key wins once it can
    // be read.
    EXPECT_EQ(open()->trustedNetworks(), (QStringList{"Home", "Home"}));

    // An empty new list is a list: no migration.
    prefs->setTrustedNetworkList({});
    // The stored "[]" differs from a missing key: it loads as an empty list although the old names
    // are still stored, so networks the user removed do not return.
    EXPECT_EQ(suite->data(QStringLiteral("trustedNetworkList")), "[]");
    EXPECT_TRUE(open()->trustedNetworkList().isEmpty());
}

TEST_F(PreferencesTest, TrustedNetworksAreStoredInTheSharedJsonForm) {
    const QDateTime added(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    const QList<TrustedNetwork> list{
        {QStringLiteral("Home"), {QStringLiteral("0a:0b:0c:0d:0e:0f")}, true, added},
        {QStringLiteral("Cafe"), {}, std::nullopt, std::nullopt},
    };
    open()->setTrustedNetworkList(list);
    // The time is stored as seconds since the start of 2001 in UTC: noon on 5 March 2026 is 9194
    // days and 43200 seconds later, 794404800. Unset "addedAt" and "secured" are left out, while
    // an empty "bssids" is still written because the reader requires it.
    EXPECT_EQ(suite->data(QStringLiteral("trustedNetworkList")),
              R"([{"addedAt":794404800,"bssids":["0a:0b:0c:0d:0e:0f"],"secured":true,"ssid":"Home"},)"
              R"({"bssids":[],"ssid":"Cafe"}])");
    EXPECT_EQ(open()->trustedNetworkList(), list);

    // "bssids" is required: a list without it is unreadable and falls back to the old names.
    suite->set(QByteArray(R"([{"ssid":"Home"}])"), QStringLiteral("trustedNetworkList"));
    // The old key gets a different name, so "Lab" in the result can only come from the fallback
    // and not from a lenient reading of "Home".
    suite->set(QStringList{QStringLiteral("Lab")}, QStringLiteral("trustedNetworks"));
    EXPECT_EQ(open()->trustedNetworks(), QStringList{QStringLiteral("Lab")});
}

TEST_F(PreferencesTest, ConnectionSettingsFollowTheirSources) {
    const auto prefs = open();
    EXPECT_EQ(prefs->connectionSettings(), (ConnectionSettings{true, true, true, true, {}}));
    QSignalSpy settings(prefs.get(), &Preferences::connectionSettingsChanged);

    const TrustedNetwork a{QStringLiteral("A"), {}, true, std::nullopt};
    const TrustedNetwork b{QStringLiteral("B"), {}, true, std::nullopt};
    prefs->setTrustedNetworkList({a, b});
    prefs->setKillSwitch(false);
    // The kill switch is the first field, and the networks appear by name in list order. Two
    // setter calls made two signals.
    EXPECT_EQ(prefs->connectionSettings(), (ConnectionSettings{false, true, true, true, {"A", "B"}}));
    EXPECT_EQ(settings.count(), 2);

    // A change of routers only wakes the observers; the derived value stays equal.
    const ConnectionSettings before = prefs->connectionSettings();
    TrustedNetwork moved = a;
    moved.bssids = {QStringLiteral("0a:0b:0c:0d:0e:0f")};
    // The value carries names but not bssids, so observers are woken for a value that compares
    // equal. They must not take the signal as proof of a difference.
    prefs->setTrustedNetworkList({moved, b});
    EXPECT_EQ(settings.count(), 3);
    EXPECT_EQ(prefs->connectionSettings(), before);

    prefs->setTrustedNetworkList({b, moved});
    EXPECT_NE(prefs->connectionSettings(), before) << "order matters";

    // Settings outside the value never signal it.
    prefs->setShowRecentBlocks(true);
    prefs->setNotifications(false);
    // The fourth signal came from the reordering above; the two setters just called added none.
    EXPECT_EQ(settings.count(), 4);
}

TEST_F(PreferencesTest, WithoutASuiteTheAppGroupOrTheStandardSuiteIsTheStore) {
    // Starts from the real bundle's entries and overrides just the two keys that decide the store.
    // TearDown puts the real bundle back.
    QJsonObject info = savedBundle.infoDictionary();
    info.insert(QStringLiteral("CorvaneVPNAppGroup"), kSuite);
    info.insert(QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.preferences-test"));
    Bundle::setMain(Bundle(info, {}));
    EXPECT_EQ(Preferences::appGroup(), kSuite);
    // With a null suite the object picks its own store, here the app group named in the bundle.
    EXPECT_EQ(Preferences(nullptr, {}).defaults().suiteName(), kSuite);

    // A missing key, a number and an empty string each count as no app group. The store is then
    // the standard suite, which is named after the bundle identifier.
    for (const QJsonValue& group :
         {QJsonValue(QJsonValue::Undefined), QJsonValue(7), QJsonValue(QString())}) {
        if (group.isUndefined())
            info.remove(QStringLiteral("CorvaneVPNAppGroup"));
        else
            info.insert(QStringLiteral("CorvaneVPNAppGroup"), group);
        Bundle::setMain(Bundle(info, {}));
        EXPECT_EQ(Preferences(nullptr, {}).defaults().suiteName(),
                  QStringLiteral("com.example.preferences-test"));
    }
}
