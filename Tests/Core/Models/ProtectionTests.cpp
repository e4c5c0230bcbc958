/*
 * Pins how protection settings, block records and service problems are read from outside text and
 * written back. Text for a phishing level can be read in two ways: the service reading turns
 * unknown words into standard, while the raw value lookup yields nothing for them. The JSON tests
 * build on the lenient reading for levels, yet still throw DecodingError when a required key is
 * absent or has the wrong type. The remaining tests fix block ids, titles and the predicates on a
 * problem's type and status.
 */
#include "Models/Protection.h"

#include "Coding/Json.h"
#include "Problems/APIProblem.h"

#include <gtest/gtest.h>

using namespace corvane;
using Level = PhishingProtection;

TEST(PhishingProtection, ServiceValuesAreLenientRawValuesAreNot) {
    // Matching is exact even in the lenient reading: "Strict" and "strict " are not strict, they
    // fall through to standard like any unknown word. A wrongly cased "Off" therefore gives
    // standard protection rather than none.
    const std::pair<const char16_t*, Level> lenient[] = {
        {u"off", Level::off},           {u"strict", Level::strict},    {u"standard", Level::standard},
        {u"", Level::standard},         {u"Strict", Level::standard},  {u"Off", Level::standard},
        {u"paranoid", Level::standard}, {u"strict ", Level::standard},
    };
    for (const auto& [text, level] : lenient)
        EXPECT_EQ(phishingProtectionFromServiceValue(text), level) << QString::fromUtf16(text).toStdString();

    // The same misspellings give no value here, so a caller can tell unknown text from a real
    // standard.
    for (const char16_t* text : {u"Strict", u"", u"paranoid", u"OFF"})
        EXPECT_FALSE(fromRawValue<Level>(text)) << QString::fromUtf16(text).toStdString();
    EXPECT_EQ(fromRawValue<Level>(u"strict"), Level::strict);
    EXPECT_EQ(allCases<Level>(), (QList<Level>{Level::off, Level::standard, Level::strict}));
}

TEST(PhishingProtection, OrderedByCase) {
    // The comparison operators follow the order of the cases, off then standard then strict, so
    // reordering the enum would change which levels a team minimum accepts.
    EXPECT_LT(Level::off, Level::standard);
    EXPECT_LT(Level::standard, Level::strict);
    EXPECT_GE(Level::strict, Level::strict);
    // A team enforcing standard refuses off and allows standard and strict.
    const Level enforced = Level::standard;
    EXPECT_TRUE(Level::off < enforced);
    EXPECT_FALSE(Level::standard < enforced);
    EXPECT_FALSE(Level::strict < enforced);
}

TEST(DeviceProtection, EffectiveLevelDefaultsToTheChosenOne) {
    EXPECT_EQ(DeviceProtection(false, Level::strict).effectivePhishingProtection, Level::strict);
    // The optional third argument replaces only the effective level: off was chosen, standard
    // applies.
    EXPECT_EQ(DeviceProtection(false, Level::off, Level::standard).effectivePhishingProtection,
              Level::standard);
}

TEST(AppliedProtection, JsonReadsLevelsLenientlyAndLeavesOutAbsentTeams) {
    using coding::decodeJsonBytes;
    const AppliedProtection unknownLevel = decodeJsonBytes<AppliedProtection>(
        R"({"adFilter":true,"phishingProtection":"paranoid","downgraded":false})");
    // The word "paranoid" is gone after decoding, so encoding writes "standard" and not the text
    // received. The expected bytes also have the keys in sorted order, and no enforcedBy key when
    // there is no team.
    EXPECT_EQ(unknownLevel, (AppliedProtection{true, Level::standard, false, std::nullopt}));
    EXPECT_EQ(coding::encodeJsonBytes(unknownLevel),
              QByteArray(R"({"adFilter":true,"downgraded":false,"phishingProtection":"standard"})"));

    const AppliedProtection nullTeam = decodeJsonBytes<AppliedProtection>(
        R"({"adFilter":false,"phishingProtection":"strict","downgraded":true,"enforcedBy":null})");
    // An explicit null reads the same as a missing key.
    EXPECT_FALSE(nullTeam.enforcedBy);

    const AppliedProtection enforced = decodeJsonBytes<AppliedProtection>(
        R"({"adFilter":false,"phishingProtection":"strict","downgraded":true,
            "enforcedBy":{"teamID":"t1","teamName":"Acme","level":"Strict"}})");
    // The nested level is read leniently too: "Strict" becomes standard here, and the round trip
    // below then keeps standard.
    EXPECT_EQ(enforced.enforcedBy,
              (ProtectionEnforcement{QStringLiteral("t1"), QStringLiteral("Acme"), Level::standard}));
    EXPECT_EQ(decodeJsonBytes<AppliedProtection>(coding::encodeJsonBytes(enforced)), enforced);

    // Leniency covers unknown words only. A level that is missing, null or a number throws, as do
    // a missing downgraded, a text adFilter, the key teamId in place of teamID, and an enforcedBy
    // without its level.
    for (const char* json : {
             R"({"adFilter":true,"phishingProtection":"off"})",
             R"({"adFilter":true,"downgraded":false})",
             R"({"adFilter":true,"phishingProtection":null,"downgraded":false})",
             R"({"adFilter":true,"phishingProtection":2,"downgraded":false})",
             R"({"adFilter":"yes","phishingProtection":"off","downgraded":false})",
             R"({"adFilter":true,"phishingProtection":"off","downgraded":false,
                 "enforcedBy":{"teamId":"t1","teamName":"Acme","level":"strict"}})",
             R"({"adFilter":true,"phishingProtection":"off","downgraded":false,
                 "enforcedBy":{"teamID":"t1","teamName":"Acme"}})",
         })
        EXPECT_THROW(decodeJsonBytes<AppliedProtection>(json), coding::DecodingError) << json;
}

TEST(BlockZone, JsonIsStrictAndTitlesAreFixed) {
    EXPECT_EQ(coding::decodeJsonBytes<BlockZone>(R"("nrd")"), BlockZone::nrd);
    // Unlike a phishing level, a zone has no fallback: an unknown or differently cased word
    // throws.
    EXPECT_THROW(coding::decodeJsonBytes<BlockZone>(R"("malware")"), coding::DecodingError);
    EXPECT_THROW(coding::decodeJsonBytes<BlockZone>(R"("Threat")"), coding::DecodingError);
    EXPECT_EQ(title(BlockZone::threat), QStringLiteral("Known phishing, scam or malware site"));
    EXPECT_EQ(title(BlockZone::nrd), QStringLiteral("Newly registered site (Strict)"));
    EXPECT_EQ(fromRawValue<ThreatReportKind>(u"false_positive"), ThreatReportKind::falsePositive);
    EXPECT_FALSE(fromRawValue<ThreatReportKind>(u"falsePositive"));
}

TEST(RecentBlock, IdsAreTheDomainAndTheShortestSecondsText) {
    // The id is the domain, "@" and the time in seconds: 1500 ms gives 1.5. Whole seconds keep one
    // decimal, so 90000 ms gives 90.0, and times before the epoch keep their sign.
    const std::pair<qint64, const char*> cases[] = {
        {1500, "example.com@1.5"},
        {90000, "example.com@90.0"},
        {0, "example.com@0.0"},
        {1772712615123, "example.com@1772712615.123"},
        {1772712615000, "example.com@1772712615.0"},
        {-2500, "example.com@-2.5"},
    };
    for (const auto& [msecs, id] : cases) {
        const RecentBlock block{QStringLiteral("example.com"), BlockZone::threat,
                                QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)};
        EXPECT_EQ(block.id(), QLatin1String(id));
    }
    const RecentBlock first{QStringLiteral("a.example"), std::nullopt,
                            QDateTime::fromSecsSinceEpoch(10, Qt::UTC)};
    RecentBlock later = first;
    later.blockedAt = later.blockedAt.addSecs(1);
    // Same domain, one second apart: the time alone keeps the two ids distinct.
    EXPECT_NE(first.id(), later.id());
}

TEST(APIProblem, ProtectionPredicates) {
    struct Case {
        const char* type;
        qint64 status;
        bool adFilterNotIncluded;
        bool rateLimited;
    };
    // Either sign is enough for rate limiting: "rate_limited" counts with status 400, and
    // "slow_down" counts because of its 429. The type must match exactly, so other casing or a
    // trailing space fails.
    const Case cases[] = {
        {"ad_filter_not_included", 403, true, false}, {"Ad_Filter_Not_Included", 403, false, false},
        {"rate_limited", 400, false, true},           {"slow_down", 429, false, true},
        {"rate_limited ", 400, false, false},         {"forbidden", 403, false, false},
    };
    for (const auto& c : cases) {
        const APIProblem problem(QString::fromLatin1(c.type), QStringLiteral("Title"), c.status);
        EXPECT_EQ(problem.isAdFilterNotIncluded(), c.adFilterNotIncluded) << c.type;
        EXPECT_EQ(problem.isRateLimited(), c.rateLimited) << c.type;
    }
}
