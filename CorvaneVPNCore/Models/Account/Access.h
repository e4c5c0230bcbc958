#pragma once

#include "Coding/RawValue.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

// The free tier's data allowance.
struct DataAllowance {
    // From this share of the limit on, the allowance counts as nearly used.
    static constexpr double nearlyUsedFraction = 0.8;

    qint64 limitBytes = 0; // per period
    qint64 usedBytes = 0;
    std::optional<QDateTime> resetsAt; // none until the first connection starts the first period
    bool exhausted = false;

    // used / limit, at most 1; 1 without a positive limit.
    double usedFraction() const;
    // limit - used, never below 0.
    qint64 remainingBytes() const;
    // Without a positive limit, or from nearlyUsedFraction of it on.
    bool isNearlyUsed() const;

    QString usageText() const;     // "0.5 GB of 10 GB used"
    QString remainingText() const; // "9.5 GB left"
    QString resetText() const;     // "Resets Mar 5" in the user's locale and time zone

    // Bytes in units of 1024³: a whole number as "10 GB", anything else with one decimal and a
    // full stop whatever the locale ("0.5 GB").
    static QString gigabyteText(qint64 bytes);

    bool operator==(const DataAllowance&) const = default;
};

// What the account may use right now.
struct Access {
    enum class Source { personalPlan, team, none };

    bool active = false;
    Source source = Source::none;
    std::optional<QString> planName;
    std::optional<QString> teamName; // when the source is a team
    qint64 deviceLimit = 0;
    qint64 devicesUsed = 0;                // this Mac included
    std::optional<QString> connectProblem; // the service's raw reason, "plan_expired"
    bool freeTier = false;                 // the allowance and the phone rule apply only then
    bool phoneRequired = false;            // a verified phone number is needed before connecting
    std::optional<DataAllowance> dataAllowance;
    std::optional<bool> adFilterAllowed;

    bool operator==(const Access&) const = default;
};

template <>
inline constexpr auto enumCases<Access::Source> = std::to_array<EnumCase<Access::Source>>({
    {Access::Source::personalPlan, "personal_plan"},
    {Access::Source::team, "team"},
    {Access::Source::none, "none"},
});
template <> inline constexpr std::string_view enumName<Access::Source> = "Access.Source";

inline size_t qHash(const DataAllowance& a, size_t seed = 0) {
    return hashFields(seed, a.limitBytes, a.usedBytes, a.resetsAt, a.exhausted);
}
inline size_t qHash(const Access& a, size_t seed = 0) {
    return hashFields(seed, a.active, a.source, a.planName, a.teamName, a.deviceLimit, a.devicesUsed,
                      a.connectProblem, a.freeTier, a.phoneRequired, a.dataAllowance, a.adFilterAllowed);
}

} // namespace corvane
