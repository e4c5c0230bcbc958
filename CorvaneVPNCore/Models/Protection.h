#pragma once

#include "Coding/Json.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

// A phishing-protection level; ordered by case order (off < standard < strict).
enum class PhishingProtection { off, standard, strict };

template <>
inline constexpr auto enumCases<PhishingProtection> = std::to_array<EnumCase<PhishingProtection>>({
    {PhishingProtection::off, "off"},
    {PhishingProtection::standard, "standard"},
    {PhishingProtection::strict, "strict"},
});
template <> inline constexpr std::string_view enumName<PhishingProtection> = "PhishingProtection";

// The lenient reading used for every level from the service or from JSON: "off" and "strict"
// exactly, anything else (other letter case and unknown levels included) is standard.
PhishingProtection phishingProtectionFromServiceValue(QStringView text);

// A team that enforces a minimum level on its members' devices.
struct ProtectionEnforcement {
    QString teamID;
    QString teamName;
    PhishingProtection level = PhishingProtection::standard; // the lowest level the team allows

    bool operator==(const ProtectionEnforcement&) const = default;
};

// The device's protection settings as the service keeps them.
struct DeviceProtection {
    bool adFilter = false;
    PhishingProtection phishingProtection = PhishingProtection::standard;          // chosen for the device
    PhishingProtection effectivePhishingProtection = PhishingProtection::standard; // applied
    std::optional<ProtectionEnforcement> enforcedBy;

    DeviceProtection() = default;
    // Without an effective level the chosen one applies.
    DeviceProtection(bool adFilter, PhishingProtection phishingProtection,
                     std::optional<PhishingProtection> effectivePhishingProtection = std::nullopt,
                     std::optional<ProtectionEnforcement> enforcedBy = std::nullopt);

    bool operator==(const DeviceProtection&) const = default;
};

// The protection in force for a configuration, a placement or the running tunnel.
struct AppliedProtection {
    bool adFilter = false;
    PhishingProtection phishingProtection = PhishingProtection::standard;
    bool downgraded = false; // lower than the device asked for (strict is not offered everywhere)
    std::optional<ProtectionEnforcement> enforcedBy;

    bool operator==(const AppliedProtection&) const = default;
};

// Why a domain is blocked.
enum class BlockZone { threat, nrd };

template <>
inline constexpr auto enumCases<BlockZone> = std::to_array<EnumCase<BlockZone>>({
    {BlockZone::threat, "threat"},
    {BlockZone::nrd, "nrd"},
});
template <> inline constexpr std::string_view enumName<BlockZone> = "BlockZone";

QString title(BlockZone zone);

// The answer to a check of one domain.
struct ThreatCheck {
    QString domain;
    bool blocked = false;
    std::optional<BlockZone> zone; // none when the service gives none or one we do not have

    bool operator==(const ThreatCheck&) const = default;
};

// One domain that the tunnel blocked lately.
struct RecentBlock {
    QString domain;
    std::optional<BlockZone> zone;
    QDateTime blockedAt;

    // The domain, "@", and the block time in seconds since 1970 ("example.com@90.0"), so that two
    // blocks of one domain are two rows.
    QString id() const;

    bool operator==(const RecentBlock&) const = default;
};

// What a user's report about a site says.
enum class ThreatReportKind { phishing, falsePositive };

template <>
inline constexpr auto enumCases<ThreatReportKind> = std::to_array<EnumCase<ThreatReportKind>>({
    {ThreatReportKind::phishing, "phishing"},
    {ThreatReportKind::falsePositive, "false_positive"},
});
template <> inline constexpr std::string_view enumName<ThreatReportKind> = "ThreatReportKind";

inline size_t qHash(const ProtectionEnforcement& e, size_t seed = 0) {
    return hashFields(seed, e.teamID, e.teamName, e.level);
}
inline size_t qHash(const DeviceProtection& p, size_t seed = 0) {
    return hashFields(seed, p.adFilter, p.phishingProtection, p.effectivePhishingProtection, p.enforcedBy);
}
inline size_t qHash(const AppliedProtection& p, size_t seed = 0) {
    return hashFields(seed, p.adFilter, p.phishingProtection, p.downgraded, p.enforcedBy);
}
inline size_t qHash(const ThreatCheck& c, size_t seed = 0) {
    return hashFields(seed, c.domain, c.blocked, c.zone);
}
inline size_t qHash(const RecentBlock& b, size_t seed = 0) {
    return hashFields(seed, b.domain, b.zone, b.blockedAt);
}

} // namespace corvane

// A level is read leniently wherever it appears in JSON; it must still be a string.
template <> struct corvane::coding::JsonCoder<corvane::PhishingProtection> {
    static PhishingProtection decode(const QJsonValue& value, const DecodeContext& context) {
        return phishingProtectionFromServiceValue(requireString(value, context));
    }
    static QJsonValue encode(PhishingProtection value, const EncodeContext&) { return rawValue(value); }
};

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::ProtectionEnforcement> = fieldList(
    field("teamID", &ProtectionEnforcement::teamID), field("teamName", &ProtectionEnforcement::teamName),
    field("level", &ProtectionEnforcement::level));

template <>
inline constexpr auto corvane::coding::jsonFields<corvane::AppliedProtection> = fieldList(
    field("adFilter", &AppliedProtection::adFilter),
    field("phishingProtection", &AppliedProtection::phishingProtection),
    field("downgraded", &AppliedProtection::downgraded), field("enforcedBy", &AppliedProtection::enforcedBy));
