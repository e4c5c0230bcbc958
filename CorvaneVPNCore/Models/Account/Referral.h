#pragma once

#include "Coding/RawValue.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvane {

// One person who signed up with the user's code. Identified by `id`.
struct ReferralInvite {
    enum class Status {
        pending, // signed up, not connected yet
        granted, // connected; the user got `bytes`
        capped,  // connected while the user was at the cap: no reward
    };

    QString id;
    std::optional<QString> firstName;
    Status status = Status::pending;
    qint64 bytes = 0;
    QDateTime joinedAt;

    bool operator==(const ReferralInvite&) const = default;
};

// The account's referral programme. Data amounts are bytes.
struct Referral {
    bool enabled = false;
    QString code;
    QUrl link; // the invite link; the service's website when the service's link is unusable
    qint64 rewardBytes = 0;
    qint64 invited = 0;
    qint64 pending = 0;
    qint64 earnedBytes = 0;
    qint64 balanceBytes = 0; // earned and not used yet
    qint64 cap = 0;          // most rewards within 30 days
    bool capped = false;
    bool canClaim = false;
    QList<ReferralInvite> invites; // in the service's order

    bool operator==(const Referral&) const = default;
};

template <>
inline constexpr auto enumCases<ReferralInvite::Status> = std::to_array<EnumCase<ReferralInvite::Status>>({
    {ReferralInvite::Status::pending, "pending"},
    {ReferralInvite::Status::granted, "granted"},
    {ReferralInvite::Status::capped, "capped"},
});
template <> inline constexpr std::string_view enumName<ReferralInvite::Status> = "ReferralInvite.Status";

inline size_t qHash(const ReferralInvite& i, size_t seed = 0) {
    return hashFields(seed, i.id, i.firstName, i.status, i.bytes, i.joinedAt);
}
inline size_t qHash(const Referral& r, size_t seed = 0) {
    return hashFields(seed, r.enabled, r.code, r.link, r.rewardBytes, r.invited, r.pending, r.earnedBytes,
                      r.balanceBytes, r.cap, r.capped, r.canClaim, r.invites);
}

} // namespace corvane
