/*
 * Checks the two value types of probing: the target taken from a location and the result of
 * probing it. Both are used in hashed sets, so equality and hashing are tested together. The
 * result is also encoded to JSON and decoded again, with the malformed inputs that decoding must
 * refuse.
 */
#include "Coding/Json.h"
#include "Probing/ProbeResult.h"
#include "Probing/ProbeTarget.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace corvane;
using coding::decodeJsonBytes;
using coding::DecodingError;
using coding::encodeJson;

TEST(ProbeTarget, ComesFromALocationWithAProbeEndpoint) {
    Location location;
    location.code = QStringLiteral("ng-los");
    // With only a code set there is nothing to probe, so no target results.
    EXPECT_FALSE(ProbeTarget::fromLocation(location));
    location.probe = LocationProbe{QStringLiteral("probe.example"), 51820};
    EXPECT_EQ(ProbeTarget::fromLocation(location),
              (ProbeTarget{QStringLiteral("ng-los"), {QStringLiteral("probe.example"), 51820}}));
}

TEST(ProbeTarget, IdentityIsCodeHostAndPort) {
    const ProbeTarget a{QStringLiteral("ng-los"), {QStringLiteral("probe.example"), 51820}};
    ProbeTarget otherPort = a;
    otherPort.probe.port = 51821;
    ProbeTarget otherHost = a;
    otherHost.probe.host = QStringLiteral("probe2.example");
    ProbeTarget otherCode = a;
    otherCode.code = QStringLiteral("gh-acc");
    // Five values go in and the repeated one collapses, leaving four: the original and one for
    // each changed field.
    EXPECT_EQ(QSet<ProbeTarget>({a, a, otherPort, otherHost, otherCode}).size(), 4);
    EXPECT_EQ(qHash(a), qHash(ProbeTarget(a)));
}

TEST(ProbeResult, EqualityFollowsRepliesInOrderAndLoad) {
    const ProbeResult a{{10.0, 20.0}, 40};
    EXPECT_EQ(a, (ProbeResult{{10.0, 20.0}, 40}));
    EXPECT_NE(a, (ProbeResult{{20.0, 10.0}, 40}));
    EXPECT_NE(a, (ProbeResult{{10.0, 20.0}, std::nullopt}));
    EXPECT_NE(a, (ProbeResult{{10.0}, 40}));
    // 0.0 and -0.0 compare equal but differ in their bits, so a hash over the raw bytes would
    // break the rule that equal values hash alike.
    EXPECT_EQ(qHash(ProbeResult{{0.0}, 1}), qHash(ProbeResult{{-0.0}, 1})) << "equal values hash alike";
    EXPECT_EQ(QSet<ProbeResult>({a, ProbeResult{{10.0, 20.0}, 40}, ProbeResult{}}).size(), 2);
}

// An empty reply list is still written, while an absent load leaves no member at all, not even a
// null.
TEST(ProbeResult, JsonLeavesAnAbsentLoadOutAndReadsNullAsAbsent) {
    EXPECT_EQ(encodeJson(ProbeResult{}).toObject(),
              (QJsonObject{{QStringLiteral("repliesMs"), QJsonArray()}}));
    EXPECT_EQ(
        encodeJson(ProbeResult{{12.5, 30.0}, 40}).toObject(),
        (QJsonObject{{QStringLiteral("repliesMs"), QJsonArray{12.5, 30.0}}, {QStringLiteral("load"), 40}}));

    // Unknown members are ignored, so a record with additional fields still decodes.
    const struct {
        const char* json;
        ProbeResult expected;
    } decodes[] = {
        {R"({"repliesMs":[12.5],"load":40})", {{12.5}, 40}},
        {R"({"repliesMs":[12.5],"load":null})", {{12.5}, std::nullopt}},
        {R"({"repliesMs":[],"extra":"ignored"})", {{}, std::nullopt}},
    };
    for (const auto& d : decodes)
        EXPECT_EQ(decodeJsonBytes<ProbeResult>(d.json), d.expected) << d.json;

    // The reply list is required and may not be null, unlike the load. Numbers in quotes are
    // refused rather than converted.
    for (const char* bad : {R"({"load":40})", R"({"repliesMs":null})", R"({"repliesMs":"12.5"})",
                            R"({"repliesMs":["12.5"]})", R"({"repliesMs":[],"load":"40"})"})
        EXPECT_THROW(decodeJsonBytes<ProbeResult>(bad), DecodingError) << bad;

    // These fractions have exact binary forms, so comparing the doubles for equality is sound.
    const ProbeResult roundTrip{{0.25, 1e3, 17.125}, 100};
    EXPECT_EQ(decodeJsonBytes<ProbeResult>(coding::encodeJsonBytes(roundTrip)), roundTrip);
}
