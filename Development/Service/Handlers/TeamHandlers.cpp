// The account's team with its members, and the invitations to other teams.

#include "Handlers/HandlerTable.h"

namespace corvane::development {

namespace {

using namespace Operations;

Schemas::Team& teamOf(AccountState& account, const Call& call) {
    for (Schemas::Team& team : account.teams)
        if (team.id == call.pathParameters.value(0))
            return team;
    throw notFound(QStringLiteral("The team"));
}

Schemas::TeamInvitation takeInvitation(AccountState& account, const Call& call) {
    for (qsizetype i = 0; i < account.invitations.size(); ++i)
        if (account.invitations[i].id == call.pathParameters.value(0))
            return account.invitations.takeAt(i);
    throw notFound(QStringLiteral("The invitation"));
}

Reply acceptInvitation(AccountState& account, const Call& call) {
    const auto body = payload<AcceptInvitation>(call);
    for (const Schemas::TeamInvitation& invitation : account.invitations)
        if (invitation.id == call.pathParameters.value(0) &&
            invitation.visibilityNotice.version != body.noticeVersion)
            throw Problem(409, QStringLiteral("conflict"), QStringLiteral("The team's notice has changed."));
    const Schemas::TeamInvitation invitation = takeInvitation(account, call);
    Schemas::Team team;
    team.billingOwnerName = invitation.teamName;
    team.createdAt = account.now();
    team.currentRole = sameCase<Schemas::Team::CurrentRolePayload>(invitation.role);
    team.defaultDeviceLimit = invitation.deviceLimit;
    team.id = invitation.teamId;
    team.memberCount = 1;
    team.name = invitation.teamName;
    team.planActive = true;
    team.seatsUsed = 1;
    account.teams.append(team);
    return ok<AcceptInvitation>({account.user});
}

} // namespace

void addTeamHandlers(HandlerTable& table) {
    table.on<ListTeams>([](AccountState& a, const Call&) { return ok<ListTeams>({a.teams}); });
    table.on<GetTeam>([](AccountState& a, const Call& c) { return ok<GetTeam>({teamOf(a, c)}); });
    table.on<ListMembers>(
        [](AccountState& a, const Call& c) { return ok<ListMembers>({a.members.value(teamOf(a, c).id)}); });
    table.on<ListInvitations>(
        [](AccountState& a, const Call&) { return ok<ListInvitations>({a.invitations}); });
    table.on<AcceptInvitation>(acceptInvitation);
    table.on<DeclineInvitation>([](AccountState& a, const Call& c) {
        takeInvitation(a, c);
        return done<DeclineInvitation>();
    });
}

} // namespace corvane::development
