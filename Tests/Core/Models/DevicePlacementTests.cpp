/*
 * Exercises two value types: a config token that can tell when it is due for renewal and converts
 * itself to and from JSON, and a placement record with optional fields. The current time is passed
 * into the renewal check, so no result depends on the real clock. Equality links the tests, as it
 * shows what a JSON round trip keeps.
 */
#include "Models/DevicePlacement.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(DeviceConfigToken, RenewsWithLessThanSevenDaysLeft) {
    const QDateTime now(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    // Seven days are 7 * 86400 = 604800 seconds. Exactly that much left is not yet due, one second
    // less is, and so is a token that expired a day ago (-86400).
    const std::pair<qint64, bool> cases[] = {
        {604800, false}, {604799, true}, {604801, false}, {30 * 86400, false}, {0, true}, {-86400, true},
    };
    for (const auto& [secondsLeft, renews] : cases) {
        const DeviceConfigToken token{QStringLiteral("t"), now.addSecs(secondsLeft)};
        EXPECT_EQ(token.needsRenewal(now), renews) << secondsLeft;
    }
    // Comparison is by instants, not by the clock text of a zone.
    const DeviceConfigToken token{QStringLiteral("t"), now.addSecs(604800)};
    EXPECT_FALSE(token.needsRenewal(now.toOffsetFromUtc(3600)));
    // This leaves 604799.999 s; rounding that up to a full week would wrongly give false.
    EXPECT_TRUE(token.needsRenewal(now.addMSecs(1)));
}

TEST(DeviceConfigToken, JsonKeepsWholeSecondsOnly) {
    const QDateTime whole(QDate(2026, 3, 12), QTime(9, 15, 30), Qt::UTC);
    const DeviceConfigToken token{QStringLiteral("opaque/token+1"), whole};
    const QByteArray bytes = token.jsonData();
    // Comparing bytes also pins the key order and the escaped slash.
    EXPECT_EQ(bytes, QByteArray(R"({"expiresAt":"2026-03-12T09:15:30Z","token":"opaque\/token+1"})"));
    EXPECT_EQ(DeviceConfigToken::fromJsonData(bytes), token);

    // The 750 ms are cut off in the JSON, so such a token is not equal to its own copy read back.
    const DeviceConfigToken fractional{QStringLiteral("t"), whole.addMSecs(750)};
    const DeviceConfigToken readBack = DeviceConfigToken::fromJsonData(fractional.jsonData());
    EXPECT_EQ(readBack.expiresAt, whole);
    EXPECT_NE(readBack, fractional);

    // The time must be in the Z form without a fraction: 10:15:30+01:00 is refused although it is
    // the same instant as 09:15:30Z.
    for (const char* json :
         {"", "{}", R"({"token":"t"})", R"({"token":1,"expiresAt":"2026-03-12T09:15:30Z"})",
          R"({"token":"t","expiresAt":"2026-03-12T09:15:30.000Z"})",
          R"({"token":"t","expiresAt":"2026-03-12T10:15:30+01:00"})", "[]"})
        EXPECT_THROW(DeviceConfigToken::fromJsonData(json), coding::DecodingError) << json;
    EXPECT_EQ(
        DeviceConfigToken::fromJsonData(R"({"expiresAt":"2026-03-12T09:15:30Z","token":"t","x":null})").token,
        QStringLiteral("t"));
}

TEST(DevicePlacement, ActionRawValuesAndValueSemantics) {
    EXPECT_EQ(fromRawValue<DevicePlacement::Action>(u"move"), DevicePlacement::Action::move);
    EXPECT_FALSE(fromRawValue<DevicePlacement::Action>(u"Move"));

    DevicePlacement a;
    // The two zeros compare equal but differ in their sign bit, so a hash over the raw bits would
    // tell them apart.
    a.checkAfter = std::chrono::duration<double>(0.0);
    DevicePlacement b = a;
    b.checkAfter = std::chrono::duration<double>(-0.0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b)) << "0 and -0 are equal, so they hash alike";
    b.dns = QList<QString>{};
    EXPECT_NE(a, b) << "an empty list is not an absent one";
}
