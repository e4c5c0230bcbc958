#pragma once

// The referral programme: the account's state, the people who joined with its code, and claiming
// a friend's code.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

// The reward state stays free text; the referral model reads what it knows.
struct ReferralInvite {
    qint64 bytes = 0;
    std::optional<QString> firstName;
    std::optional<QDateTime> grantedAt;
    QString id;
    QDateTime joinedAt;
    QString status;

    static constexpr auto jsonFields() {
        using S = ReferralInvite;
        return fieldList(field("bytes", &S::bytes), field("firstName", &S::firstName),
                         field("grantedAt", &S::grantedAt), field("id", &S::id),
                         field("joinedAt", &S::joinedAt), field("status", &S::status));
    }
    bool operator==(const ReferralInvite&) const = default;
};

struct Referral {
    qint64 balanceBytes = 0;
    bool canClaim = false;
    qint64 cap = 0;
    bool capped = false;
    QString code;
    qint64 converted = 0;
    qint64 earnedBytes = 0;
    bool enabled = false;
    qint64 freeMonthsEarned = 0;
    qint64 invited = 0;
    QList<ReferralInvite> invites;
    QString link;
    qint64 pending = 0;
    qint64 rewardBytes = 0;

    static constexpr auto jsonFields() {
        using S = Referral;
        return fieldList(field("balanceBytes", &S::balanceBytes), field("canClaim", &S::canClaim),
                         field("cap", &S::cap), field("capped", &S::capped), field("code", &S::code),
                         field("converted", &S::converted), field("earnedBytes", &S::earnedBytes),
                         field("enabled", &S::enabled), field("freeMonthsEarned", &S::freeMonthsEarned),
                         field("invited", &S::invited), field("invites", &S::invites),
                         field("link", &S::link), field("pending", &S::pending),
                         field("rewardBytes", &S::rewardBytes));
    }
    bool operator==(const Referral&) const = default;
};

// A friend's code, sent as typed less the white space around it (the caller trims it).
struct ClaimReferralPayload {
    QString code;

    static constexpr auto jsonFields() { return fieldList(field("code", &ClaimReferralPayload::code)); }
    bool operator==(const ClaimReferralPayload&) const = default;
};

struct ClaimedReferral {
    qint64 rewardBytes = 0;

    static constexpr auto jsonFields() {
        return fieldList(field("rewardBytes", &ClaimedReferral::rewardBytes));
    }
    bool operator==(const ClaimedReferral&) const = default;
};

using DataReferral = Data<Referral>;
using DataClaimedReferral = Data<ClaimedReferral>;

} // namespace corvane::Components::Schemas
