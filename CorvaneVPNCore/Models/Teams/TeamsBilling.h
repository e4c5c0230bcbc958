#pragma once

// The seat billing of the account's teams plan, and a team, a member and an invitation as the
// team pages show them.

#include "Models/Account/Subscription.h"
#include "Models/Teams/Team.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

struct TeamsBilling {
    std::optional<Subscription> subscription; // none without a teams plan
    qint64 paidSeats = 0;
    qint64 seatsUsed = 0;
    qint64 seatsAtRenewal = 0;
    qint64 teamCount = 0;

    bool operator==(const TeamsBilling&) const = default;
};

// Identified by its team's `id`.
struct TeamDetails {
    Team team;
    bool billedToYou = false;
    QString billingOwnerName;
    qint64 defaultDeviceLimit = 0; // what new members get
    qint64 paidSeats = 0;
    qint64 seatsUsed = 0; // may exceed paidSeats; nothing here prevents it

    const QString& id() const { return team.id; }

    bool operator==(const TeamDetails&) const = default;
};

// Identified by its member's `id`.
struct TeamMemberDetails {
    TeamMember member;
    qint64 deviceLimit = 0;
    qint64 devicesInUse = 0;
    bool mfaEnabled = false;
    std::optional<QDateTime> lastActiveAt;

    const QString& id() const { return member.id; }

    bool operator==(const TeamMemberDetails&) const = default;
};

// An invitation of the signed-in user into a team. Identified by `id`.
struct TeamInvitation {
    QString id;
    QString teamName;
    Team::Role role = Team::Role::member;
    qint64 deviceLimit = 0;
    QString visibilityNotice;        // read before joining
    QString visibilityNoticeVersion; // sent back on accepting, to record which text was agreed to

    bool operator==(const TeamInvitation&) const = default;
};

inline size_t qHash(const TeamsBilling& b, size_t seed = 0) {
    return hashFields(seed, b.subscription, b.paidSeats, b.seatsUsed, b.seatsAtRenewal, b.teamCount);
}
inline size_t qHash(const TeamDetails& d, size_t seed = 0) {
    return hashFields(seed, d.team, d.billedToYou, d.billingOwnerName, d.defaultDeviceLimit, d.paidSeats,
                      d.seatsUsed);
}
inline size_t qHash(const TeamMemberDetails& d, size_t seed = 0) {
    return hashFields(seed, d.member, d.deviceLimit, d.devicesInUse, d.mfaEnabled, d.lastActiveAt);
}
inline size_t qHash(const TeamInvitation& i, size_t seed = 0) {
    return hashFields(seed, i.id, i.teamName, i.role, i.deviceLimit, i.visibilityNotice,
                      i.visibilityNoticeVersion);
}

} // namespace corvane
