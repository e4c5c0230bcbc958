/*
 * Plain value records, each with a jsonFields list that ties JSON keys to members. Access nests
 * the other records and is wrapped in Data as DataAccess. Nothing here computes or checks a value,
 * so rules between members are left to the code that fills or reads them. A member added to a
 * record needs an entry in its list as well; without one the record still compiles and compares
 * the member, but the list doesn't name it.
 */
#pragma once

// What the signed-in account may do now: the access summary with its dedicated-IP entitlements,
// free data allowance and protection flags.

#include "API/Schemas/Envelopes.h"
#include "API/Schemas/TeamSchemas.h"

namespace corvane::Components::Schemas {

struct AccessDedicatedIps {
    qint64 personal = 0;
    QList<TeamDedicatedIps> teams;

    static constexpr auto jsonFields() {
        return fieldList(field("personal", &AccessDedicatedIps::personal),
                         field("teams", &AccessDedicatedIps::teams));
    }
    bool operator==(const AccessDedicatedIps&) const = default;
};

// Plain flags that start as false, so a default-built record can't tell "off" from "not set";
// Access keeps the whole record optional for that.
struct ProtectionLive {
    bool adFilter = false;
    bool phishing = false;
    bool strict = false;
    bool teamPolicy = false;

    static constexpr auto jsonFields() {
        using S = ProtectionLive;
        return fieldList(field("adFilter", &S::adFilter), field("phishing", &S::phishing),
                         field("strict", &S::strict), field("teamPolicy", &S::teamPolicy));
    }
    bool operator==(const ProtectionLive&) const = default;
};

// The free data allowance as the access summary reports it; a type of its own beside
// DataAllowance.
struct FreeAllowance {
    // Stored as given, not derived from the byte counts: usedBytes 5 and limitBytes 5 can stand
    // beside exhausted = false.
    bool exhausted = false;
    qint64 limitBytes = 0;
    // Empty when no reset time is given, so test it before reading.
    std::optional<QDateTime> resetsAt;
    qint64 usedBytes = 0;

    static constexpr auto jsonFields() {
        using S = FreeAllowance;
        return fieldList(field("exhausted", &S::exhausted), field("limitBytes", &S::limitBytes),
                         field("resetsAt", &S::resetsAt), field("usedBytes", &S::usedBytes));
    }
    bool operator==(const FreeAllowance&) const = default;
};

struct Access {
    // A new constant needs its own row in the table below, which pairs it with its JSON text.
    enum class ConnectProblemPayload { planExpired };
    friend constexpr auto enumCasesOf(ConnectProblemPayload) {
        return caseTable<ConnectProblemPayload>("Access.ConnectProblemPayload",
                                                {{ConnectProblemPayload::planExpired, "plan_expired"}});
    }
    // The constant none is a value with a text of its own, "none", not an absent field: source
    // isn't optional.
    enum class SourcePayload { personalPlan, team, none };
    friend constexpr auto enumCasesOf(SourcePayload) {
        using enum SourcePayload;
        return caseTable<SourcePayload>("Access.SourcePayload",
                                        {{personalPlan, "personal_plan"}, {team, "team"}, {none, "none"}});
    }

    bool active = false;
    // Three states: empty, false and true. Testing the optional itself only tells whether a value
    // is there, so one holding false still passes `if (adFilter)`; read the value to learn the
    // setting.
    std::optional<bool> adFilter;
    std::optional<ConnectProblemPayload> connectProblem;
    std::optional<FreeAllowance> dataAllowance;
    AccessDedicatedIps dedicatedIps;
    qint64 deviceLimit = 0;
    qint64 devicesUsed = 0;
    std::optional<bool> freeTier;
    std::optional<bool> phoneRequired;
    std::optional<QString> planName;
    std::optional<ProtectionLive> protection;
    // The braces give the constant numbered zero, personalPlan, so a default-built Access doesn't
    // start as none, and reordering the constants would change this default.
    SourcePayload source{};
    // Independent of teamName and source as far as this type goes: either text can be present
    // without the other.
    std::optional<QString> teamId;
    std::optional<QString> teamName;

    static constexpr auto jsonFields() {
        using S = Access;
        return fieldList(field("active", &S::active), field("adFilter", &S::adFilter),
                         field("connectProblem", &S::connectProblem),
                         field("dataAllowance", &S::dataAllowance), field("dedicatedIps", &S::dedicatedIps),
                         field("deviceLimit", &S::deviceLimit), field("devicesUsed", &S::devicesUsed),
                         field("freeTier", &S::freeTier), field("phoneRequired", &S::phoneRequired),
                         field("planName", &S::planName), field("protection", &S::protection),
                         field("source", &S::source), field("teamId", &S::teamId),
                         field("teamName", &S::teamName));
    }
    // Compares the optionals by presence too: an empty freeTier differs from one holding false.
    bool operator==(const Access&) const = default;
};

using DataAccess = Data<Access>;

} // namespace corvane::Components::Schemas
