#pragma once

// An exit address of one account or team, datacenter or residential, with the service's health
// checks and a residential address's upstream state and data use.

#include "Coding/RawValue.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// One test of an address by an app, a service or a geolocation database. Identified by `id`.
struct HealthCheck {
    enum class Kind { bank, fintech, geolocation, streaming };
    enum class Result { pass, warn, fail };

    QString id;
    QString target;
    Kind kind = Kind::geolocation;
    Result result = Result::warn;
    QString detail;
    QDateTime checkedAt;

    bool operator==(const HealthCheck&) const = default;
};

// Identified by `id`.
struct DedicatedIP {
    enum class Status { allocating, provisioning, active, quarantined, releasing, failed, unknown };
    enum class Kind { datacenter, residential };
    enum class UpstreamState { up, down, quotaExceeded, sharedFallback, unavailable };

    // Who holds the lease: the signed-in user personally, or a team.
    struct Owner {
        enum class Kind { user, team };

        Kind kind = Kind::user;
        QString id;
        QString name;

        static Owner user(QString id, QString name) { return {Kind::user, std::move(id), std::move(name)}; }
        static Owner team(QString id, QString name) { return {Kind::team, std::move(id), std::move(name)}; }
        bool isPersonal() const { return kind == Kind::user; }

        bool operator==(const Owner&) const = default;
    };

    // A team member allowed to use a team's address. Identified by `id`.
    struct Member {
        QString id;
        QString name;
        QString email;

        bool operator==(const Member&) const = default;
    };

    // The monthly data use of a residential address.
    struct Usage {
        qint64 usedBytes = 0;
        qint64 capBytes = 0; // zero or less: no usable cap
        QDateTime resetsAt;
        bool topUpAvailable = false;

        // Used over cap, at most 1; 0 without a usable cap.
        double fraction() const;
        bool isNearCap() const; // at least eight tenths of a usable cap

        bool operator==(const Usage&) const = default;
    };

    QString id;
    QString address; // empty while being set up, or when that failed
    QString locationCode;
    Status status = Status::unknown;
    qint64 healthScore = 0;
    std::optional<QDateTime> lastCheckedAt;
    QList<HealthCheck> checks; // in the service's order
    Owner owner;
    bool canManage = false;
    QList<Member> members;
    Kind kind = Kind::datacenter;
    std::optional<QString> isp;
    std::optional<bool> udp;
    std::optional<Usage> usage;
    std::optional<UpstreamState> upstreamState;
    std::optional<QString> problem;
    bool storeBilled = false;

    // A check that did not pass, or an upstream that is down or out of data.
    bool needsAttention() const;
    // Active with an address: only then can it carry traffic.
    bool isConnectable() const;
    // The address, or "Couldn't set up" for a failed one, or "Setting up…".
    QString addressText() const;
    bool isResidential() const { return kind == Kind::residential; }
    // Residential and known to pass no UDP.
    bool isTCPOnly() const;

    bool operator==(const DedicatedIP&) const = default;
};

template <>
inline constexpr auto enumCases<HealthCheck::Kind> = std::to_array<EnumCase<HealthCheck::Kind>>({
    {HealthCheck::Kind::bank, "bank"},
    {HealthCheck::Kind::fintech, "fintech"},
    {HealthCheck::Kind::geolocation, "geolocation"},
    {HealthCheck::Kind::streaming, "streaming"},
});
template <> inline constexpr std::string_view enumName<HealthCheck::Kind> = "HealthCheck.Kind";

template <>
inline constexpr auto enumCases<HealthCheck::Result> = std::to_array<EnumCase<HealthCheck::Result>>({
    {HealthCheck::Result::pass, "pass"},
    {HealthCheck::Result::warn, "warn"},
    {HealthCheck::Result::fail, "fail"},
});
template <> inline constexpr std::string_view enumName<HealthCheck::Result> = "HealthCheck.Result";

template <>
inline constexpr auto enumCases<DedicatedIP::Status> = std::to_array<EnumCase<DedicatedIP::Status>>({
    {DedicatedIP::Status::allocating, "allocating"},
    {DedicatedIP::Status::provisioning, "provisioning"},
    {DedicatedIP::Status::active, "active"},
    {DedicatedIP::Status::quarantined, "quarantined"},
    {DedicatedIP::Status::releasing, "releasing"},
    {DedicatedIP::Status::failed, "failed"},
    {DedicatedIP::Status::unknown, "unknown"},
});
template <> inline constexpr std::string_view enumName<DedicatedIP::Status> = "DedicatedIP.Status";

template <>
inline constexpr auto enumCases<DedicatedIP::Kind> = std::to_array<EnumCase<DedicatedIP::Kind>>({
    {DedicatedIP::Kind::datacenter, "datacenter"},
    {DedicatedIP::Kind::residential, "residential"},
});
template <> inline constexpr std::string_view enumName<DedicatedIP::Kind> = "DedicatedIP.Kind";

template <>
inline constexpr auto
    enumCases<DedicatedIP::UpstreamState> = std::to_array<EnumCase<DedicatedIP::UpstreamState>>({
        {DedicatedIP::UpstreamState::up, "up"},
        {DedicatedIP::UpstreamState::down, "down"},
        {DedicatedIP::UpstreamState::quotaExceeded, "quota_exceeded"},
        {DedicatedIP::UpstreamState::sharedFallback, "shared_fallback"},
        {DedicatedIP::UpstreamState::unavailable, "unavailable"},
    });
template <>
inline constexpr std::string_view enumName<DedicatedIP::UpstreamState> = "DedicatedIP.UpstreamState";

inline size_t qHash(const HealthCheck& c, size_t seed = 0) {
    return hashFields(seed, c.id, c.target, c.kind, c.result, c.detail, c.checkedAt);
}
inline size_t qHash(const DedicatedIP::Owner& o, size_t seed = 0) {
    return hashFields(seed, o.kind, o.id, o.name);
}
inline size_t qHash(const DedicatedIP::Member& m, size_t seed = 0) {
    return hashFields(seed, m.id, m.name, m.email);
}
inline size_t qHash(const DedicatedIP::Usage& u, size_t seed = 0) {
    return hashFields(seed, u.usedBytes, u.capBytes, u.resetsAt, u.topUpAvailable);
}
inline size_t qHash(const DedicatedIP& ip, size_t seed = 0) {
    return hashFields(seed, ip.id, ip.address, ip.locationCode, ip.status, ip.healthScore, ip.lastCheckedAt,
                      ip.checks, ip.owner, ip.canManage, ip.members, ip.kind, ip.isp, ip.udp, ip.usage,
                      ip.upstreamState, ip.problem, ip.storeBilled);
}

} // namespace corvane
