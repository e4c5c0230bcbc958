/*
 * Models leased IP addresses as plain value structs that expose their JSON keys through jsonFields
 * and their closed lists of texts through enumCasesOf. DedicatedIp is the centre: it embeds its
 * owner and holds health checks, members and an optional usage record. The two request structs
 * stand apart from it and carry just what a caller may choose. Answers have an envelope for one
 * lease, DataDedicatedIp, and one for a list, DataListDedicatedIp.
 */
#pragma once

// The account's dedicated IPs: the lease with its health checks, owner, members and metered
// residential use, and the requests that lease one and change who may use it. State, kind and
// upstream state of a lease stay free texts; the dedicated-IP model gives them meaning.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

// Kind tells whether id and name refer to a user or a team, so read it before using the id for a
// lookup.
struct DedicatedIpOwner {
    enum class KindPayload { user, team };
    friend constexpr auto enumCasesOf(KindPayload) {
        using enum KindPayload;
        return caseTable<KindPayload>("DedicatedIpOwner.KindPayload", {{user, "user"}, {team, "team"}});
    }

    QString id;
    // Starts as user, the first enumerator.
    KindPayload kind{};
    QString name;

    static constexpr auto jsonFields() {
        using S = DedicatedIpOwner;
        return fieldList(field("id", &S::id), field("kind", &S::kind), field("name", &S::name));
    }
    bool operator==(const DedicatedIpOwner&) const = default;
};

// The same person is also identified by id in DedicatedIp::memberIds; here the id comes with a
// name and an email for display.
struct DedicatedIpMember {
    QString email;
    QString id;
    QString name;

    static constexpr auto jsonFields() {
        using S = DedicatedIpMember;
        return fieldList(field("email", &S::email), field("id", &S::id), field("name", &S::name));
    }
    bool operator==(const DedicatedIpMember&) const = default;
};

// One reachability check of a dedicated IP against a kind of service.
struct IpHealthCheck {
    enum class KindPayload { bank, fintech, geolocation, streaming };
    friend constexpr auto enumCasesOf(KindPayload) {
        using enum KindPayload;
        return caseTable<KindPayload>(
            "IpHealthCheck.KindPayload",
            {{bank, "bank"}, {fintech, "fintech"}, {geolocation, "geolocation"}, {streaming, "streaming"}});
    }
    // The order matters for defaults: pass comes first and is therefore what a value-initialised
    // result holds.
    enum class ResultPayload { pass, warn, fail };
    friend constexpr auto enumCasesOf(ResultPayload) {
        using enum ResultPayload;
        return caseTable<ResultPayload>("IpHealthCheck.ResultPayload",
                                        {{pass, "pass"}, {warn, "warn"}, {fail, "fail"}});
    }

    QDateTime checkedAt;
    QString detail;
    QString id;
    KindPayload kind{};
    // A default-constructed check reads as pass, so do not take an unfilled IpHealthCheck for a
    // measured result.
    ResultPayload result{};
    QString target;

    static constexpr auto jsonFields() {
        using S = IpHealthCheck;
        return fieldList(field("checkedAt", &S::checkedAt), field("detail", &S::detail), field("id", &S::id),
                         field("kind", &S::kind), field("result", &S::result), field("target", &S::target));
    }
    bool operator==(const IpHealthCheck&) const = default;
};

// Metered data use of a residential IP in the current period.
struct ResidentialUsage {
    // Cap and use are separate byte counts. No remainder is stored, so code that shows one
    // subtracts: a cap of 1000 with 400 used leaves 600.
    qint64 capBytes = 0;
    QDateTime resetsAt;
    bool topUpAvailable = false;
    qint64 usedBytes = 0;

    static constexpr auto jsonFields() {
        using S = ResidentialUsage;
        return fieldList(field("capBytes", &S::capBytes), field("resetsAt", &S::resetsAt),
                         field("topUpAvailable", &S::topUpAvailable), field("usedBytes", &S::usedBytes));
    }
    bool operator==(const ResidentialUsage&) const = default;
};

// The optional members may be missing from a lease, so check them before use; the others have a
// defined default.
struct DedicatedIp {
    QString address;
    std::optional<qint64> asn;
    bool canManage = false;
    QList<IpHealthCheck> checks;
    QString currency;
    // Stored beside the checks and not computed from them here, so editing the checks leaves the
    // score as it was.
    qint64 healthScore = 0;
    QString id;
    bool included = false;
    std::optional<QString> isp;
    // Free text, unlike LeaseDedicatedIpPayload::KindPayload, so the two need a conversion before
    // they can be compared.
    std::optional<QString> kind;
    std::optional<QDateTime> lastCheckedAt;
    QDateTime leasedAt;
    QString locationCode;
    // Holds ids alone, the form UpdateDedicatedIpPayload takes. It is a separate list from
    // members, and nothing in the struct keeps the two in step.
    QList<QString> memberIds;
    QList<DedicatedIpMember> members;
    qint64 monthlyAmountMinor = 0;
    DedicatedIpOwner owner;
    std::optional<QString> problem;
    QString status;
    std::optional<bool> storeBilled;
    // Empty means unknown, which is not the same as false.
    std::optional<bool> udp;
    std::optional<QString> upstreamState;
    // Engaged only when a usage record is given; test it before reading the cap, since a default
    // ResidentialUsage would show a cap of 0.
    std::optional<ResidentialUsage> usage;

    static constexpr auto jsonFields() {
        using S = DedicatedIp;
        return fieldList(
            field("address", &S::address), field("asn", &S::asn), field("canManage", &S::canManage),
            field("checks", &S::checks), field("currency", &S::currency),
            field("healthScore", &S::healthScore), field("id", &S::id), field("included", &S::included),
            field("isp", &S::isp), field("kind", &S::kind), field("lastCheckedAt", &S::lastCheckedAt),
            field("leasedAt", &S::leasedAt), field("locationCode", &S::locationCode),
            field("memberIds", &S::memberIds), field("members", &S::members),
            field("monthlyAmountMinor", &S::monthlyAmountMinor), field("owner", &S::owner),
            field("problem", &S::problem), field("status", &S::status), field("storeBilled", &S::storeBilled),
            field("udp", &S::udp), field("upstreamState", &S::upstreamState), field("usage", &S::usage));
    }
    bool operator==(const DedicatedIp&) const = default;
};

// The location is the one plain member, so a request has to choose it; kind and team can be left
// out.
struct LeaseDedicatedIpPayload {
    enum class KindPayload { included, extra, residential };
    friend constexpr auto enumCasesOf(KindPayload) {
        using enum KindPayload;
        return caseTable<KindPayload>(
            "LeaseDedicatedIpPayload.KindPayload",
            {{included, "included"}, {extra, "extra"}, {residential, "residential"}});
    }

    std::optional<KindPayload> kind;
    QString locationCode;
    std::optional<QString> teamId;

    static constexpr auto jsonFields() {
        using S = LeaseDedicatedIpPayload;
        return fieldList(field("kind", &S::kind), field("locationCode", &S::locationCode),
                         field("teamId", &S::teamId));
    }
    bool operator==(const LeaseDedicatedIpPayload&) const = default;
};

// Who may use a dedicated IP; the list is always written, empty or not.
struct UpdateDedicatedIpPayload {
    // Because an empty list is written too, sending a default-constructed payload states that
    // there are no members rather than leaving them unchanged. Start from the current memberIds
    // when adding or removing one.
    QList<QString> memberIds;

    static constexpr auto jsonFields() {
        return fieldList(field("memberIds", &UpdateDedicatedIpPayload::memberIds));
    }
    bool operator==(const UpdateDedicatedIpPayload&) const = default;
};

using DataDedicatedIp = Data<DedicatedIp>;
using DataListDedicatedIp = DataList<DedicatedIp>;

} // namespace corvane::Components::Schemas
