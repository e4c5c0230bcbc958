#pragma once

// Teams as the signed-in user sees them: invitations into a team and dedicated IPs through one.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

// How many dedicated IPs the user has through one team.
struct TeamDedicatedIps {
    qint64 count = 0;
    QString teamId;
    QString teamName;

    static constexpr auto jsonFields() {
        using S = TeamDedicatedIps;
        return std::make_tuple(field("count", &S::count), field("teamId", &S::teamId),
                               field("teamName", &S::teamName));
    }
    bool operator==(const TeamDedicatedIps&) const = default;
};

// One role and one device limit for everyone invited.
struct InviteMemberPayload {
    enum class RolePayload { owner, admin, member };
    friend constexpr auto enumCasesOf(RolePayload) {
        using enum RolePayload;
        return caseTable<RolePayload>("InviteMemberPayload.RolePayload",
                                      {{owner, "owner"}, {admin, "admin"}, {member, "member"}});
    }

    qint64 deviceLimit = 0;
    QList<QString> emails;
    RolePayload role{};

    static constexpr auto jsonFields() {
        using S = InviteMemberPayload;
        return std::make_tuple(field("deviceLimit", &S::deviceLimit), field("emails", &S::emails),
                               field("role", &S::role));
    }
    bool operator==(const InviteMemberPayload&) const = default;
};

} // namespace corvane::Components::Schemas
