/*
 * Checks how a device configuration picks its peers, compares and hashes, and survives a trip
 * through JSON. The helpers build one valid configuration; the tests vary parts of it, on the
 * struct or on its JSON object, and read it back through fromJsonData. Reading passes over unknown
 * keys and takes null for an absent optional, but a required field that is missing or of the wrong
 * type throws DecodingError instead of yielding a half-filled configuration.
 */
#include "Models/DeviceConfig.h"

#include "Coding/Json.h"

#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

using namespace corvane;
using Role = WireGuardPeer::Role;

namespace {

// Peers differ only in node and role, so when two compare unequal it is one of these that differs.
WireGuardPeer peer(const char* node, Role role) {
    return {QString::fromLatin1(node),
            role,
            QStringLiteral("203.0.113.7:51820"),
            QStringLiteral("cHVia2V5"),
            {QStringLiteral("0.0.0.0/0"), QStringLiteral("::/0")},
            25};
}

// The two trailing nullopts leave protection and pauseDNS absent. The issue time is in UTC with
// whole seconds, so the round trip does not depend on how fractions of a second are written.
DeviceConfig config(QList<WireGuardPeer> peers = {peer("n1", Role::primary)}) {
    return {QStringLiteral("dev-1"),
            {QStringLiteral("10.64.0.2/32")},
            {QStringLiteral("10.64.0.1")},
            std::move(peers),
            QStringLiteral("198.51.100.4"),
            QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15), Qt::UTC),
            std::nullopt,
            std::nullopt};
}

// Parses the bytes that jsonData wrote, so the tests see the real output and not an intermediate
// object.
QJsonObject objectOf(const DeviceConfig& c) {
    return QJsonDocument::fromJson(c.jsonData()).object();
}

// A DecodingError from reading passes straight through to the caller, which the failure table
// relies on.
DeviceConfig fromObject(const QJsonObject& o) {
    return DeviceConfig::fromJsonData(QJsonDocument(o).toJson());
}

} // namespace

TEST(DeviceConfig, PrimaryAndBackupPeers) {
    const WireGuardPeer b = peer("B", Role::backup);
    const WireGuardPeer p = peer("P", Role::primary);
    const WireGuardPeer q = peer("Q", Role::primary);
    struct Case {
        const char* name;
        QList<WireGuardPeer> peers;
        std::optional<WireGuardPeer> primary;
        std::optional<WireGuardPeer> backup;
    };
    // The first peer with the primary role wins, wherever it stands: {b, p, q} gives p. With only
    // a backup, that peer serves as both primary and backup. The reverse does not hold: of two
    // primaries the second is not taken as the backup.
    const Case cases[] = {
        {"no peers", {}, std::nullopt, std::nullopt},       {"only a backup", {b}, b, b},
        {"first primary, not first peer", {b, p, q}, p, b}, {"only a primary", {p}, p, std::nullopt},
        {"two primaries", {q, p}, q, std::nullopt},
    };
    for (const auto& c : cases) {
        const DeviceConfig cfg = config(c.peers);
        EXPECT_EQ(cfg.primaryPeer(), c.primary) << c.name;
        EXPECT_EQ(cfg.backupPeer(), c.backup) << c.name;
    }
}

TEST(DeviceConfig, EqualityIsOrderSensitiveAndHashable) {
    const WireGuardPeer b = peer("B", Role::backup);
    const WireGuardPeer p = peer("P", Role::primary);
    EXPECT_NE(config({b, p}), config({p, b}));
    // The two default configurations collapse into one entry and the two-peer one stays apart,
    // hence 2. This needs equal values to have equal hashes as well as to compare equal.
    EXPECT_EQ(QSet<DeviceConfig>({config(), config(), config({b, p})}).size(), 2);
}

TEST(DeviceConfig, JsonKeysAreTheFieldNamesAndAbsentOptionalsAreLeftOut) {
    const QJsonObject plain = objectOf(config());
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and says nothing
    // of field order. protection and pauseDNS are missing altogether, not written as null.
    EXPECT_EQ(plain.keys(), (QStringList{"addresses", "deviceID", "dns", "exitIP", "issuedAt", "peers"}));
    EXPECT_EQ(plain.value(QStringLiteral("peers")).toArray().first().toObject().keys(),
              (QStringList{"allowedIPs", "endpoint", "nodeID", "persistentKeepalive", "publicKey", "role"}));
    EXPECT_EQ(plain.value(QStringLiteral("peers")).toArray().first()[QStringLiteral("role")],
              QStringLiteral("primary"));

    DeviceConfig full = config({peer("P", Role::primary), peer("B", Role::backup)});
    // Both optionals are filled, down to the nested enforcement, so that the round trip at the end
    // covers each level.
    full.protection = AppliedProtection{
        true, PhishingProtection::strict, true,
        ProtectionEnforcement{QStringLiteral("t1"), QStringLiteral("Acme"), PhishingProtection::standard}};
    full.pauseDNS = QList<QString>{QStringLiteral("9.9.9.9")};
    const QJsonObject written = objectOf(full);
    EXPECT_EQ(written.value(QStringLiteral("protection"))
                  .toObject()
                  .value(QStringLiteral("enforcedBy"))
                  .toObject()
                  .value(QStringLiteral("teamID")),
              QStringLiteral("t1"));
    EXPECT_EQ(DeviceConfig::fromJsonData(full.jsonData()), full);
}

TEST(DeviceConfig, NullAndEmptyOptionalsOnReading) {
    QJsonObject object = objectOf(config());
    // A null must read the same as a missing key.
    object.insert(QStringLiteral("protection"), QJsonValue::Null);
    object.insert(QStringLiteral("pauseDNS"), QJsonValue::Null);
    object.insert(QStringLiteral("unknownKey"), QStringLiteral("ignored"));
    const DeviceConfig read = fromObject(object);
    EXPECT_FALSE(read.protection);
    EXPECT_FALSE(read.pauseDNS);
    // Equality with the untouched configuration shows that neither the nulls nor the unknown key
    // left a trace.
    EXPECT_EQ(read, config());

    // This insert replaces the null from above under the same key.
    object.insert(QStringLiteral("pauseDNS"), QJsonArray{});
    const DeviceConfig withEmptyPause = fromObject(object);
    // ASSERT is needed because the next line dereferences the optional.
    ASSERT_TRUE(withEmptyPause.pauseDNS);
    EXPECT_TRUE(withEmptyPause.pauseDNS->isEmpty()) << "an empty list is present, not absent";
}

TEST(DeviceConfig, BrokenObjectsFailAsAWhole) {
    const QJsonObject good = objectOf(config());
    // JSON objects and arrays are values, so each level taken out is a copy. The changed peer has
    // to be put back into the array and the array back into the object, or the change would be
    // lost; good itself stays intact for the next row.
    const auto withPeer = [&](const char* key, const QJsonValue& value) {
        QJsonObject object = good;
        QJsonArray peers = object.value(QStringLiteral("peers")).toArray();
        QJsonObject first = peers.first().toObject();
        first.insert(QLatin1String(key), value);
        peers.replace(0, first);
        object.insert(QStringLiteral("peers"), peers);
        return object;
    };
    const auto without = [&](const char* key) {
        QJsonObject object = good;
        object.remove(QLatin1String(key));
        return object;
    };
    const auto with = [&](const char* key, const QJsonValue& value) {
        QJsonObject object = good;
        object.insert(QLatin1String(key), value);
        return object;
    };
    // Each row departs from the good object in one place, so a throw can be put down to that
    // place. Text is not converted to a number, and an optional protection may be absent but not
    // incomplete.
    const std::pair<const char*, QJsonObject> cases[] = {
        {"role Primary", withPeer("role", QStringLiteral("Primary"))},
        {"role fallback", withPeer("role", QStringLiteral("fallback"))},
        {"keepalive as text", withPeer("persistentKeepalive", QStringLiteral("25"))},
        {"no exitIP", without("exitIP")},
        {"no peers", without("peers")},
        {"no issuedAt", without("issuedAt")},
        {"dns not an array", with("dns", QStringLiteral("10.64.0.1"))},
        {"dns with a number", with("dns", QJsonArray{1})},
        {"protection without downgraded",
         with("protection", QJsonObject{{QStringLiteral("adFilter"), true},
                                        {QStringLiteral("phishingProtection"), QStringLiteral("off")}})},
    };
    for (const auto& [name, object] : cases)
        EXPECT_THROW(fromObject(object), coding::DecodingError) << name;
    // Empty input is not a JSON document at all, yet it is reported with the same error type as a
    // bad field, so callers can catch just one.
    EXPECT_THROW(DeviceConfig::fromJsonData({}), coding::DecodingError);
}
