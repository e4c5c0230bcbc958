#include "Facade/Conversion/AccountConversion.h"
#include "Facade/Conversion/DeviceConversion.h"
#include "Facade/Conversion/LocationConversion.h"
#include "Facade/Conversion/PlanConversion.h"

#include "ConversionFixture.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace corvane;
using corvane::facadetest::schema;
namespace Schemas = corvane::Components::Schemas;

namespace {

// Has no distanceRank, probe, residential offer or free-tier fields. Adding one of them here would
// change what the first location test shows about defaults.
QJsonObject locationJson() {
    return {{"capacityState", "ready"}, {"city", "Lagos"},      {"code", "ng-lag"},
            {"country", "Nigeria"},     {"countryCode", "NG"},  {"dedicatedAvailable", 2},
            {"loadBand", "medium"},     {"status", "degraded"}, {"supportsDedicated", true}};
}

// Carries no phishing protection, ad filter or last handshake, so a device converted from it
// unchanged must have neither a protection nor a handshake time. Tests add those fields through
// the changes they pass to schema.
QJsonObject deviceJson() {
    return {{"appVersion", "1.2"},
            {"createdAt", "2024-05-01T09:30:00Z"},
            {"id", "d-1"},
            {"innerIpV4", "10.0.0.2"},
            {"name", "Mac"},
            {"ownerName", "Ada"},
            {"platform", "ios"},
            {"state", "connected"},
            {"usesDedicatedIp", true}};
}

// Leaves out pauseDns and the phishing fields, which the configuration test adds one at a time.
// The issue time has a fraction of a second, unlike the other timestamps here, so the reader has
// to accept both forms.
QJsonObject configJson() {
    return {{"addresses", QJsonArray{"10.0.0.2/32"}},
            {"deviceId", "d-1"},
            {"dns", QJsonArray{"10.0.0.1"}},
            {"exitIp", "203.0.113.9"},
            {"issuedAt", "2024-05-01T09:30:00.250Z"},
            {"peers", QJsonArray{QJsonObject{{"allowedIps", QJsonArray{"0.0.0.0/0"}},
                                             {"endpoint", "203.0.113.1:51820"},
                                             {"nodeId", "n-2"},
                                             {"persistentKeepalive", 25},
                                             {"publicKey", "cGVlcg=="},
                                             {"role", "backup"}}}}};
}

} // namespace

TEST(LocationConversion, CopiesTheRecordAndReadsItsTextsWithTheirDefaults) {
    const Location location = convert::toDomain(schema<Schemas::Location>(locationJson()));
    // Only fields with a value in the record are set, apart from distanceRank. The others keep
    // what a fresh Location holds, so the comparison also covers the defaults as far as Location's
    // equality looks at them.
    Location expected;
    expected.code = QStringLiteral("ng-lag");
    expected.country = QStringLiteral("Nigeria");
    expected.countryCode = QStringLiteral("NG");
    expected.city = QStringLiteral("Lagos");
    expected.status = Location::Status::degraded;
    expected.load = Location::Load::medium;
    expected.capacity = Location::Capacity::ready;
    expected.supportsDedicated = true;
    // The record has no distanceRank, so this 1 is the default for a missing rank. The second half
    // of the test sends 4 and gets 4 back.
    expected.distanceRank = 1;
    EXPECT_EQ(location, expected);

    // The second object replaces the three known texts with ones conversion doesn't know, and adds
    // the optional fields missing from the base record.
    const Location unknown = convert::toDomain(schema<Schemas::Location>(
        locationJson(), {{"status", "closed"},
                         {"loadBand", "extreme"},
                         {"capacityState", "Ready"},
                         {"freeCapacityState", "on_demand"},
                         {"freeTier", true},
                         {"freeServersFallback", true},
                         {"distanceRank", 4},
                         {"residential", QJsonObject{{"available", true}, {"isp", "Spectranet"}}}}));
    // Each text has its own fallback, and each is the cautious choice: "closed" reads as
    // maintenance, "extreme" as high load.
    EXPECT_EQ(unknown.status, Location::Status::maintenance);
    EXPECT_EQ(unknown.load, Location::Load::high);
    // Matching is case-sensitive. "Ready" with a capital is not "ready", so it falls back to
    // unavailable, while the lower-case text in the first half gave ready.
    EXPECT_EQ(unknown.capacity, Location::Capacity::unavailable);
    EXPECT_EQ(unknown.freeCapacity, Location::Capacity::onDemand);
    EXPECT_TRUE(unknown.freeTier);
    // The wire field behind this one is freeServersFallback; the two names differ, so a search for
    // one won't find the other.
    EXPECT_TRUE(unknown.limitedCapacity);
    EXPECT_EQ(unknown.distanceRank, 4);
    EXPECT_EQ(unknown.residential, (ResidentialOffer{true, QStringLiteral("Spectranet")}));
}

TEST(LocationConversion, AProbeNeedsAPortThatFitsUDP) {
    struct Case {
        qint64 port;
        bool kept;
    };
    // A domain port is a quint16, so 0 and 65535 are the outermost values kept. Without a range
    // check before narrowing, 65536 would wrap to 0, 70000 to 4464 and -1 to 65535, each looking
    // like a real port.
    for (const Case& c : {Case{0, true}, Case{51820, true}, Case{65535, true}, Case{65536, false},
                          Case{70000, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.port);
        const Location location = convert::toDomain(schema<Schemas::Location>(
            locationJson(), {{"probe", QJsonObject{{"host", "probe.example"}, {"port", c.port}}}}));
        // A port out of range costs only the probe. The conversion still returns the location,
        // without one.
        EXPECT_EQ(location.probe.has_value(), c.kept);
        // The expected probe is built only for ports that fit, because the quint16 cast would
        // otherwise wrap and compare against a port nobody sent.
        if (c.kept) {
            EXPECT_EQ(location.probe, (LocationProbe{QStringLiteral("probe.example"), quint16(c.port)}));
        }
    }
}

TEST(DeviceConversion, ProtectionIsReadOnlyWithALevelAndTheEffectiveOneDefaultsToIt) {
    const Device bare = convert::toDomain(schema<Schemas::Device>(deviceJson()));
    EXPECT_EQ(bare.platform, DevicePlatform::ios);
    EXPECT_EQ(bare.state, Device::State::connected);
    EXPECT_TRUE(bare.usesDedicatedIP);
    // With no phishingProtection in the record there is no protection at all, rather than one
    // filled with defaults.
    EXPECT_FALSE(bare.protection);
    EXPECT_FALSE(bare.lastHandshakeAt);

    struct Case {
        QJsonObject changes;
        DeviceProtection expected;
    };
    // The team enforces strict, while the case using it sends an unknown level of the device's
    // own. That keeps the two sources apart in the result.
    const QJsonObject team{{"level", "strict"}, {"teamId", "t-1"}, {"teamName", "Ops"}};
    // The expected values are the ad filter, the device's own level, the effective level and the
    // enforcement. In the first case the missing effective level copies strict. In the second,
    // "Strict" is present but unknown, so it becomes standard and does not copy off. In the third,
    // "lenient" becomes standard and the missing effective level follows it; the team's strict
    // shows only in the enforcement.
    const Case cases[] = {
        {{{"phishingProtection", "strict"}},
         DeviceProtection(false, PhishingProtection::strict, PhishingProtection::strict)},
        {{{"phishingProtection", "off"}, {"effectivePhishingProtection", "Strict"}, {"adFilter", true}},
         DeviceProtection(true, PhishingProtection::off, PhishingProtection::standard)},
        {{{"phishingProtection", "lenient"}, {"phishingProtectionEnforcedBy", team}},
         DeviceProtection(false, PhishingProtection::standard, PhishingProtection::standard,
                          ProtectionEnforcement{QStringLiteral("t-1"), QStringLiteral("Ops"),
                                                PhishingProtection::strict})},
    };
    for (const Case& c : cases) {
        // The changes are printed with a failure, since the cases have no names to tell them
        // apart.
        SCOPED_TRACE(QJsonDocument(c.changes).toJson().toStdString());
        EXPECT_EQ(convert::toDomain(schema<Schemas::Device>(deviceJson(), c.changes)).protection, c.expected);
    }
}

TEST(DeviceConversion, AConfigurationKeepsItsPeersInOrderAndDropsAnEmptyPauseList) {
    const DeviceConfig config = convert::toDomain(schema<Schemas::DeviceConfig>(configJson()));
    EXPECT_EQ(config.deviceID, QStringLiteral("d-1"));
    EXPECT_EQ(config.exitIP, QStringLiteral("203.0.113.9"));
    // An ASSERT, because the next check indexes the list and must not run on an empty one.
    ASSERT_EQ(config.peers.size(), 1);
    EXPECT_EQ(config.peers[0], (WireGuardPeer{QStringLiteral("n-2"),
                                              WireGuardPeer::Role::backup,
                                              QStringLiteral("203.0.113.1:51820"),
                                              QStringLiteral("cGVlcg=="),
                                              {QStringLiteral("0.0.0.0/0")},
                                              25}));
    EXPECT_FALSE(config.protection);
    EXPECT_FALSE(config.pauseDNS);

    // An empty list and a missing one both come out as no pauseDNS, so callers have one state to
    // test for. A list of one address is kept.
    EXPECT_FALSE(convert::toDomain(schema<Schemas::DeviceConfig>(configJson(), {{"pauseDns", QJsonArray()}}))
                     .pauseDNS);
    EXPECT_EQ(
        convert::toDomain(schema<Schemas::DeviceConfig>(configJson(), {{"pauseDns", QJsonArray{"9.9.9.9"}}}))
            .pauseDNS,
        QList<QString>{QStringLiteral("9.9.9.9")});

    const DeviceConfig protectedConfig = convert::toDomain(schema<Schemas::DeviceConfig>(
        configJson(), {{"phishingProtection", "strict"}, {"phishingProtectionDowngraded", true}}));
    // The missing adFilter reads as false, and the downgraded flag is carried through as the true
    // after the level.
    EXPECT_EQ(protectedConfig.protection,
              (AppliedProtection{false, PhishingProtection::strict, true, std::nullopt}));
}

TEST(AccountConversion, TheUserCarriesItsCurrencyAsTheUpperCaseCode) {
    const User user = convert::toDomain(
        schema<Schemas::User>(QJsonObject{{"country", "GH"},
                                          {"createdAt", "2024-05-01T09:30:00Z"},
                                          {"email", "ada@example.com"},
                                          {"id", "u-1"},
                                          {"isStaff", false},
                                          {"mfaEnabled", true},
                                          {"mfaRequired", false},
                                          {"name", "Ada"},
                                          {"notifications", QJsonObject{{"accountPush", false},
                                                                        {"announcementsPush", false},
                                                                        {"productNews", false},
                                                                        {"renewalEmail", false},
                                                                        {"renewalPush", false},
                                                                        {"renewalWhatsapp", false},
                                                                        {"securityEmail", false},
                                                                        {"securityPush", false}}},
                                          {"phoneE164", "+233200000000"},
                                          {"preferredCurrency", "GHS"},
                                          {"referralCode", "R"},
                                          {"status", "active"},
                                          {"trialUsed", false}}));

    // mfaEnabled is the only true flag in the record, so the true here cannot have been taken from
    // a neighbouring field such as mfaRequired. The creation time is given in UTC because the text
    // ends in Z.
    EXPECT_EQ(user, (User{QStringLiteral("u-1"), QStringLiteral("ada@example.com"), QStringLiteral("Ada"),
                          true, QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC), QStringLiteral("GH"),
                          QStringLiteral("+233200000000"), std::nullopt, QStringLiteral("GHS"), false}));
}

TEST(AccountConversion, TheSecondFactorOverviewKeepsItsFactorsInOrder) {
    const MfaOverview overview = convert::toDomain(schema<Schemas::MfaOverview>(
        QJsonObject{{"enabled", true},
                    {"factors", QJsonArray{QJsonObject{{"createdAt", "2024-05-01T09:30:00Z"},
                                                       {"id", "f-1"},
                                                       {"kind", "passkey"},
                                                       {"label", "Key"},
                                                       {"lastUsedAt", "2024-06-01T09:30:00Z"}},
                                           QJsonObject{{"createdAt", "2024-05-02T09:30:00Z"},
                                                       {"id", "f-2"},
                                                       {"kind", "totp"},
                                                       {"label", "App"}}}},
                    {"recoveryCodesRemaining", 7},
                    {"required", true}}));

    EXPECT_TRUE(overview.enabled);
    EXPECT_EQ(overview.recoveryCodesRemaining, 7);
    // The order check needs both factors; a passkey first and a totp second would show any swap.
    ASSERT_EQ(overview.factors.size(), 2);
    EXPECT_EQ(overview.factors[0].kind, MfaFactor::Kind::passkey);
    // This factor has no lastUsedAt, and the expected value stops after the creation time, so
    // whatever follows must still hold its default.
    EXPECT_EQ(overview.factors[1],
              (MfaFactor{QStringLiteral("f-2"), MfaFactor::Kind::totp, QStringLiteral("App"),
                         QDateTime(QDate(2024, 5, 2), QTime(9, 30), Qt::UTC)}));
}

TEST(PlanConversion, AnAddOnRowBecomesAnAddOnWithItsOnePrice) {
    // The result is optional, so a row can also convert to nothing. This row has a code conversion
    // knows: "residential_gb" becomes residentialData.
    const std::optional<Addon> addon = convert::toDomain(schema<Schemas::AddonPrice>(
        QJsonObject{{"amountMinor", 150000},
                    {"appStoreProducts",
                     QJsonArray{QJsonObject{{"interval", "year"}, {"productId", "p.1"}, {"renews", true}}}},
                    {"availableOn", QJsonArray{"plus", "teams"}},
                    {"code", "residential_gb"},
                    {"currency", "NGN"},
                    {"description", "More data"},
                    {"interval", "month"},
                    {"name", "Residential data"},
                    {"units", 10}}));

    ASSERT_TRUE(addon);
    EXPECT_EQ(addon->code, AddonCode::residentialData);
    EXPECT_EQ(addon->summary, QStringLiteral("More data"));
    EXPECT_EQ(addon->availableOn, (QList<QString>{QStringLiteral("plus"), QStringLiteral("teams")}));
    // The domain value puts the product before the interval, the reverse of the JSON above. The
    // trailing false and empty value stand for things the row doesn't mention.
    EXPECT_EQ(addon->appStoreProducts,
              (QList<AppStoreProduct>{{QStringLiteral("p.1"), QStringLiteral("year"), true, false, {}}}));
    // One row holds one price, so the list has a single entry, which repeats the add-on's code.
    // The amount stays in minor units: 150000 goes in and 150000 comes out, with no division.
    EXPECT_EQ(addon->prices, (QList<AddonPrice>{{AddonCode::residentialData, BillingInterval::month,
                                                 Money{150000, QStringLiteral("NGN")}, 10}}));
}
