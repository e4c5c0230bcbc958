/*
 * Checks the reasons passed through a shared defaults store as raw strings: how they are coded and
 * decoded, which key the pause setting uses, and how a stored reason is taken. The taking tests
 * write a value under a shared key, await the take and then look at the key again, because a take
 * reads and removes in one go. The two kinds of reason treat unknown text differently: one yields
 * nothing, the other falls back to a fixed reason.
 */
#include "Support/SharedNames.h"

#include "AwaitTask.h"
#include "Coding/TunnelCoding.h"
#include "Connection/ProtectionPause.h"
#include "Defaults/Defaults.h"
#include "Tunnel/AppGroupReasons.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace corvane;

TEST(NeedConfigReason, ReadsOnlyItsExactRawValues) {
    EXPECT_EQ(decodeFromTunnel<NeedConfigReason>(R"("location_starting")"),
              NeedConfigReason::locationStarting);
    EXPECT_EQ(encodeForTunnel(NeedConfigReason::staleOnDemandStart),
              QByteArray(R"("stale_on_demand_start")"));
    // Case counts, and JSON of another type fails just as unknown text does: a number and null
    // throw too, instead of giving an empty reason.
    for (const char* bytes : {R"("FAILOVER_EXHAUSTED")", R"("")", R"(1)", R"(null)"})
        EXPECT_THROW(decodeFromTunnel<NeedConfigReason>(bytes), coding::DecodingError) << bytes;
    EXPECT_FALSE(fromRawValue<NeedConfigReason>(u"FAILOVER_EXHAUSTED"));
    EXPECT_EQ(fromRawValue<NeedConfigReason>(u"failover_exhausted"), NeedConfigReason::failoverExhausted);
}

TEST(SharedNames, PauseStoreUsesTheSharedKey) {
    EXPECT_EQ(ProtectionPause::storageKey, QStringLiteral("protectionPausedUntil"));
    // Comparing addresses shows that both names refer to one object; a second constant with equal
    // text would fail here.
    EXPECT_EQ(&ProtectionPause::storageKey, &SharedNames::protectionPausedUntil);
}

namespace {

struct AppGroupReasonsTest : ::testing::Test {
    // Must stay above appGroup: the store's path is taken from this folder, and members are built
    // in the order they are declared.
    QTemporaryDir folder;
    platform::Defaults appGroup{QStringLiteral("group.test.reasons"),
                                folder.filePath(QStringLiteral("reasons.defaults"))};
};

} // namespace

TEST_F(AppGroupReasonsTest, NeedConfigIsConsumedWhateverItHolds) {
    EXPECT_FALSE(corvane::test::await(AppGroupReasons::takeNeedConfig(appGroup)))
        << "nothing stored, no request";

    struct Row {
        QVariant stored;
        std::optional<NeedConfigReason> expected;
    };
    const QList<Row> rows = {
        {QStringLiteral("failover_exhausted"), NeedConfigReason::failoverExhausted},
        {QStringLiteral("stale_on_demand_start"), NeedConfigReason::staleOnDemandStart},
        {QStringLiteral("FAILOVER_EXHAUSTED"), std::nullopt},
        {42, std::nullopt},
    };
    for (const Row& row : rows) {
        appGroup.set(row.stored, SharedNames::needConfig);
        EXPECT_EQ(corvane::test::await(AppGroupReasons::takeNeedConfig(appGroup)), row.expected)
            << row.stored.toString().toStdString();
        // An unreadable value has to go as well, or every later take would meet it again.
        EXPECT_FALSE(appGroup.object(SharedNames::needConfig)) << "removed in the same step";
    }
}

TEST_F(AppGroupReasonsTest, FreeStopReadsUnknownTextAsAllowanceExhaustedAndNoTextAsAbsent) {
    EXPECT_FALSE(corvane::test::await(AppGroupReasons::takeFreeStop(appGroup)));

    appGroup.set(QStringLiteral("device_limit"), SharedNames::freeStop);
    EXPECT_EQ(corvane::test::await(AppGroupReasons::takeFreeStop(appGroup)), FailureReason::deviceLimit);
    EXPECT_FALSE(corvane::test::await(AppGroupReasons::takeFreeStop(appGroup)))
        << "consumed by the first read";

    // An unknown word is still text, so something did stop the connection and the fallback reason
    // is given.
    appGroup.set(QStringLiteral("quota_gone"), SharedNames::freeStop);
    EXPECT_EQ(corvane::test::await(AppGroupReasons::takeFreeStop(appGroup)),
              FailureReason::dataAllowanceExhausted);
    EXPECT_FALSE(appGroup.object(SharedNames::freeStop));

    // No text at all is no reason: nothing stopped the connection.
    for (const QVariant& other : {QVariant(true), QVariant(7), QVariant(QStringList{"device_limit"})}) {
        // The list contains a valid raw value but is not itself text, so it counts as no reason.
        appGroup.set(other, SharedNames::freeStop);
        EXPECT_EQ(corvane::test::await(AppGroupReasons::takeFreeStop(appGroup)), std::nullopt)
            << other.typeName();
        EXPECT_FALSE(appGroup.object(SharedNames::freeStop)) << "removed all the same";
    }
}
