#include "Tunnel/SharedNames.h"

#include "Connection/ProtectionPause.h"
#include "Tunnel/TunnelCoding.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(NeedConfigReason, ReadsOnlyItsExactRawValues) {
    EXPECT_EQ(decodeFromTunnel<NeedConfigReason>(R"("location_starting")"),
              NeedConfigReason::locationStarting);
    EXPECT_EQ(encodeForTunnel(NeedConfigReason::staleOnDemandStart),
              QByteArray(R"("stale_on_demand_start")"));
    for (const char* bytes : {R"("FAILOVER_EXHAUSTED")", R"("")", R"(1)", R"(null)"})
        EXPECT_THROW(decodeFromTunnel<NeedConfigReason>(bytes), coding::DecodingError) << bytes;
    EXPECT_FALSE(fromRawValue<NeedConfigReason>(u"FAILOVER_EXHAUSTED"));
    EXPECT_EQ(fromRawValue<NeedConfigReason>(u"failover_exhausted"), NeedConfigReason::failoverExhausted);
}

TEST(SharedNames, PauseStoreUsesTheSharedKey) {
    EXPECT_EQ(ProtectionPause::storageKey, QStringLiteral("protectionPausedUntil"));
    EXPECT_EQ(&ProtectionPause::storageKey, &SharedNames::protectionPausedUntil);
}
