/*
 * Models the JSON of teams, members and invitations as plain value structs that hold no logic and
 * check nothing. A struct pairs its data members with a static jsonFields(), which ties JSON keys
 * to member pointers, and with a defaulted comparison. TeamMember lists TeamMemberDedicatedIp
 * values, and TeamInvitation embeds the VisibilityNotice from UserSchemas.h, whose version goes
 * back in AcceptInvitationPayload. The role enums are separate types, so a role read from one
 * struct must be converted before it is stored in another. The aliases at the end wrap Team,
 * TeamMember and TeamInvitation in envelopes; the three request bodies have none.
 */
#pragma once

// Teams as the signed-in user sees them: the team, its members with their dedicated IPs, the
// invitations into a team and dedicated IPs through one; and the bodies that create a team,
// invite into it and accept an invitation.

#include "API/Schemas/Envelopes.h"
#include "API/Schemas/UserSchemas.h"

namespace corvane::Components::Schemas {

// How many dedicated IPs the user has through one team.
struct TeamDedicatedIps {
    qint64 count = 0;
    QString teamId;
    QString teamName;

    // The key is a string beside the member pointer, so renaming a C++ member leaves the JSON as
    // it is. A member left out of this list still compiles and still counts in operator==, but has
    // no JSON key.
    static constexpr auto jsonFields() {
        using S = TeamDedicatedIps;
        return fieldList(field("count", &S::count), field("teamId", &S::teamId),
                         field("teamName", &S::teamName));
    }
    bool operator==(const TeamDedicatedIps&) const = default;
};

// The team's minimum phishing protection stays free text here; only the update restricts it.
struct Team {
    enum class CurrentRolePayload { owner, admin, member };
    // As a friend defined inside the struct, this is found through its argument: for a
    // CurrentRolePayload the compiler also looks in Team, the class that holds the enum. Functions
    // of the same name can therefore stand in other structs, and twice in TeamMember, with the
    // parameter type choosing between them.
    friend constexpr auto enumCasesOf(CurrentRolePayload) {
        return teamRoleCases<CurrentRolePayload>("Team.CurrentRolePayload");
    }

    // Has three states: unset, false and true. Testing the optional itself only asks whether a
    // value is there, so one that holds false still tests true.
    std::optional<bool> allowPhishingPause;
    bool billedToYou = false;
    QString billingOwnerName;
    QDateTime createdAt;
    // The empty braces give the enumerator with value 0, so a Team built in code starts as owner
    // until a role is assigned. Reordering the enum would change that default.
    CurrentRolePayload currentRole{};
    qint64 defaultDeviceLimit = 0;
    QString id;
    // Kept apart from paidSeats and seatsUsed: nothing here derives one count from another or
    // checks that they agree.
    qint64 memberCount = 0;
    std::optional<QString> minPhishingProtection;
    QString name;
    qint64 paidSeats = 0;
    bool planActive = false;
    qint64 seatsUsed = 0;

    static constexpr auto jsonFields() {
        using S = Team;
        return fieldList(
            field("allowPhishingPause", &S::allowPhishingPause), field("billedToYou", &S::billedToYou),
            field("billingOwnerName", &S::billingOwnerName), field("createdAt", &S::createdAt),
            field("currentRole", &S::currentRole), field("defaultDeviceLimit", &S::defaultDeviceLimit),
            field("id", &S::id), field("memberCount", &S::memberCount),
            field("minPhishingProtection", &S::minPhishingProtection), field("name", &S::name),
            field("paidSeats", &S::paidSeats), field("planActive", &S::planActive),
            field("seatsUsed", &S::seatsUsed));
    }
    bool operator==(const Team&) const = default;
};

// A dedicated IP that a team member may use.
struct TeamMemberDedicatedIp {
    QString address;
    QString id;
    QString locationCode;

    static constexpr auto jsonFields() {
        using S = TeamMemberDedicatedIp;
        return fieldList(field("address", &S::address), field("id", &S::id),
                         field("locationCode", &S::locationCode));
    }
    bool operator==(const TeamMemberDedicatedIp&) const = default;
};

// One shape serves both people who have joined and those still invited, told apart by status.
// joinedAt, lastActiveAt and userId may be missing, so check them before reading.
struct TeamMember {
    enum class RolePayload { owner, admin, member };
    friend constexpr auto enumCasesOf(RolePayload) {
        return teamRoleCases<RolePayload>("TeamMember.RolePayload");
    }
    enum class StatusPayload { active, invited };
    friend constexpr auto enumCasesOf(StatusPayload) {
        using enum StatusPayload;
        return caseTable<StatusPayload>("TeamMember.StatusPayload",
                                        {{active, "active"}, {invited, "invited"}});
    }

    // The list is compared element by element in order, so two members with the same IPs in a
    // different order are unequal. That comparison also relies on operator== of
    // TeamMemberDedicatedIp.
    QList<TeamMemberDedicatedIp> dedicatedIps;
    qint64 deviceLimit = 0;
    qint64 devicesInUse = 0;
    QString email;
    QString id;
    QDateTime invitedAt;
    std::optional<QDateTime> joinedAt;
    std::optional<QDateTime> lastActiveAt;
    bool mfaEnabled = false;
    QString name;
    RolePayload role{};
    StatusPayload status{};
    std::optional<QString> userId;

    static constexpr auto jsonFields() {
        using S = TeamMember;
        return fieldList(field("dedicatedIps", &S::dedicatedIps), field("deviceLimit", &S::deviceLimit),
                         field("devicesInUse", &S::devicesInUse), field("email", &S::email),
                         field("id", &S::id), field("invitedAt", &S::invitedAt),
                         field("joinedAt", &S::joinedAt), field("lastActiveAt", &S::lastActiveAt),
                         field("mfaEnabled", &S::mfaEnabled), field("name", &S::name),
                         field("role", &S::role), field("status", &S::status), field("userId", &S::userId));
    }
    bool operator==(const TeamMember&) const = default;
};

// A pending invitation of the signed-in person into a team.
struct TeamInvitation {
    enum class RolePayload { owner, admin, member };
    friend constexpr auto enumCasesOf(RolePayload) {
        return teamRoleCases<RolePayload>("TeamInvitation.RolePayload");
    }

    qint64 deviceLimit = 0;
    QString id;
    QDateTime invitedAt;
    RolePayload role{};
    QString teamId;
    QString teamName;
    // Held by value, so the full type must be known here; that is why UserSchemas.h is included.
    VisibilityNotice visibilityNotice;

    static constexpr auto jsonFields() {
        using S = TeamInvitation;
        return fieldList(field("deviceLimit", &S::deviceLimit), field("id", &S::id),
                         field("invitedAt", &S::invitedAt), field("role", &S::role),
                         field("teamId", &S::teamId), field("teamName", &S::teamName),
                         field("visibilityNotice", &S::visibilityNotice));
    }
    bool operator==(const TeamInvitation&) const = default;
};

struct CreateTeamPayload {
    QString name;

    static constexpr auto jsonFields() { return fieldList(field("name", &CreateTeamPayload::name)); }
    bool operator==(const CreateTeamPayload&) const = default;
};

// Accepts an invitation into a team under the version of the visibility notice it carried.
struct AcceptInvitationPayload {
    // Copy this unchanged from visibilityNotice.version of the TeamInvitation being accepted. The
    // body itself holds no id of the invitation or the team.
    QString noticeVersion;

    static constexpr auto jsonFields() {
        return fieldList(field("noticeVersion", &AcceptInvitationPayload::noticeVersion));
    }
    bool operator==(const AcceptInvitationPayload&) const = default;
};

// One role and one device limit for everyone invited.
struct InviteMemberPayload {
    enum class RolePayload { owner, admin, member };
    // Spells out its own table, while Team, TeamMember and TeamInvitation share teamRoleCases. A
    // new role has to be added here as well as in the shared helper.
    friend constexpr auto enumCasesOf(RolePayload) {
        using enum RolePayload;
        return caseTable<RolePayload>("InviteMemberPayload.RolePayload",
                                      {{owner, "owner"}, {admin, "admin"}, {member, "member"}});
    }

    qint64 deviceLimit = 0;
    QList<QString> emails;
    // Starts as owner, the enumerator with value 0, so set it explicitly. With two addresses in
    // emails, a deviceLimit of 3 and the role member, both people are invited as members with a
    // limit of 3.
    RolePayload role{};

    static constexpr auto jsonFields() {
        using S = InviteMemberPayload;
        return fieldList(field("deviceLimit", &S::deviceLimit), field("emails", &S::emails),
                         field("role", &S::role));
    }
    bool operator==(const InviteMemberPayload&) const = default;
};

using DataTeam = Data<Team>;
using DataListTeam = DataList<Team>;
using DataTeamMember = Data<TeamMember>;
using DataListTeamMember = DataList<TeamMember>;
using DataListTeamInvitation = DataList<TeamInvitation>;

} // namespace corvane::Components::Schemas
