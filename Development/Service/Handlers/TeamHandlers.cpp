// The account's teams with their members, changes to a team and to its members, invitations
// into a team and to other teams. Only a team's owner and admins change it; nobody changes the
// owner's role, removes the owner or makes another owner here.

#include "Handlers/HandlerTable.h"

namespace corvane::development {

namespace {

using namespace Operations;

// Looks the team up by the first path parameter and returns the stored entry, so callers change it
// in place. The reference must not be used after the list of teams is altered.
Schemas::Team& teamOf(AccountState& account, const Call& call) {
    for (Schemas::Team& team : account.teams)
        if (team.id == call.pathParameters.value(0))
            return team;
    throw notFound(QStringLiteral("The team"));
}

constexpr qint64 maxDeviceLimit = 10;

// The role tested is the account holder's own in this team, not that of a listed member.
bool canManage(const Schemas::Team& team) {
    return team.currentRole != Schemas::Team::CurrentRolePayload::member;
}

// The lookup comes first, so an unknown team is reported as not found and only a known one as
// forbidden.
Schemas::Team& managedTeamOf(AccountState& account, const Call& call) {
    Schemas::Team& team = teamOf(account, call);
    if (!canManage(team))
        throw Problem(403, QStringLiteral("forbidden"),
                      QStringLiteral("Only the team's owner and admins can do that."));
    return team;
}

// The second path parameter names the member, and the search stays within the given team. The
// result points into the stored list and lasts only until that list changes.
Schemas::TeamMember& memberOf(AccountState& account, const Schemas::Team& team, const Call& call) {
    for (Schemas::TeamMember& member : account.members[team.id])
        if (member.id == call.pathParameters.value(1))
            return member;
    throw notFound(QStringLiteral("The member"));
}

// Both ends are allowed, so 1 and 10 pass while 0 and 11 are refused. Callers run it before they
// write anything.
void checkDeviceLimit(qint64 limit) {
    if (limit < 1 || limit > maxDeviceLimit)
        throw Problem(400, QStringLiteral("validation_error"),
                      QStringLiteral("A device limit is from 1 to %1.").arg(maxDeviceLimit));
}

// The team's counts after its member list changed.
void recount(AccountState& account, Schemas::Team& team) {
    // Invited people are in the list too, so an invitation takes a seat before it is accepted.
    team.memberCount = account.members.value(team.id).size();
    team.seatsUsed = team.memberCount;
}

// The person who creates a team becomes its owner and first member, active from the start with no
// invitation to accept.
Reply createTeam(AccountState& account, const Call& call) {
    const auto body = payload<CreateTeam>(call);
    if (body.name.trimmed().isEmpty())
        throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("Enter a team name."));
    Schemas::Team team;
    team.billedToYou = true;
    team.billingOwnerName = account.user.name;
    team.createdAt = account.now();
    team.currentRole = Schemas::Team::CurrentRolePayload::owner;
    team.defaultDeviceLimit = 3;
    team.id = account.newId(QStringLiteral("team"));
    team.name = body.name.trimmed();
    // The new team is active only if the account already has a Teams subscription.
    team.planActive = account.teamsSubscription.has_value();
    Schemas::TeamMember owner;
    owner.deviceLimit = team.defaultDeviceLimit;
    owner.email = account.user.email;
    owner.id = account.newId(QStringLiteral("mem"));
    owner.invitedAt = account.now();
    owner.joinedAt = account.now();
    owner.name = account.user.name;
    owner.role = Schemas::TeamMember::RolePayload::owner;
    owner.status = Schemas::TeamMember::StatusPayload::active;
    owner.userId = account.user.id;
    // The order matters: recount reads the stored member list, so the owner goes in first, and the
    // team is copied into the account last, when its counts are already 1.
    account.members.insert(team.id, {owner});
    recount(account, team);
    account.teams.append(team);
    return ok<CreateTeam>({team});
}

// Fields missing from the request keep their values. Both checks run before the first write, so a
// good name sent with a bad device limit changes nothing.
Reply updateTeam(AccountState& account, const Call& call) {
    const auto body = payload<UpdateTeam>(call);
    Schemas::Team& team = managedTeamOf(account, call);
    if (body.name && body.name->trimmed().isEmpty())
        throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("Enter a team name."));
    if (body.defaultDeviceLimit)
        checkDeviceLimit(*body.defaultDeviceLimit);
    if (body.name)
        team.name = body.name->trimmed();
    // This sets only the team's default; the limits that members already have stay as they are.
    if (body.defaultDeviceLimit)
        team.defaultDeviceLimit = *body.defaultDeviceLimit;
    if (body.allowPhishingPause)
        team.allowPhishingPause = body.allowPhishingPause;
    if (body.minPhishingProtection)
        team.minPhishingProtection = rawValue(*body.minPhishingProtection);
    return ok<UpdateTeam>({team});
}

// Uses teamOf and tests the role itself, because managedTeamOf would let admins through as well.
Reply deleteTeam(AccountState& account, const Call& call) {
    const Schemas::Team& team = teamOf(account, call);
    if (team.currentRole != Schemas::Team::CurrentRolePayload::owner)
        throw Problem(403, QStringLiteral("forbidden"),
                      QStringLiteral("Only the team's owner can delete it."));
    // Copied because the team reference points into the list that is about to lose that entry.
    const QString id = team.id;
    account.members.remove(id);
    account.teams.removeIf([&](const Schemas::Team& t) { return t.id == id; });
    return done<DeleteTeam>();
}

// The reverse of deleteTeam's rule: everyone but the owner may leave. The account then forgets the
// team and its member list in the same way.
Reply leaveTeam(AccountState& account, const Call& call) {
    const Schemas::Team& team = teamOf(account, call);
    if (team.currentRole == Schemas::Team::CurrentRolePayload::owner)
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("The owner can't leave the team."));
    // The id must outlive the entry it is read from, which the removal below destroys.
    const QString id = team.id;
    account.members.remove(id);
    account.teams.removeIf([&](const Schemas::Team& t) { return t.id == id; });
    return done<LeaveTeam>();
}

// All or nothing: every address is checked before the first member is added, so one bad address
// refuses the whole request.
Reply inviteMembers(AccountState& account, const Call& call) {
    const auto body = payload<InviteMembers>(call);
    Schemas::Team& team = managedTeamOf(account, call);
    // A light check that asks only for an @ in the trimmed text. An empty list is refused here
    // too.
    if (body.emails.isEmpty() || std::any_of(body.emails.cbegin(), body.emails.cend(), [](const QString& e) {
            return !e.trimmed().contains(QLatin1Char('@'));
        }))
        throw Problem(400, QStringLiteral("validation_error"),
                      QStringLiteral("Enter valid e-mail addresses."));
    if (body.role == Schemas::InviteMemberPayload::RolePayload::owner)
        throw Problem(400, QStringLiteral("validation_error"), QStringLiteral("A team has one owner."));
    checkDeviceLimit(body.deviceLimit);
    QList<Schemas::TeamMember>& members = account.members[team.id];
    // Compared without regard to case or surrounding spaces, and against people who are still only
    // invited as well as those who joined.
    for (const QString& email : body.emails)
        if (std::any_of(members.cbegin(), members.cend(), [&](const Schemas::TeamMember& m) {
                return m.email.compare(email.trimmed(), Qt::CaseInsensitive) == 0;
            }))
            throw Problem(409, QStringLiteral("conflict"),
                          email.trimmed() + QStringLiteral(" is already in the team."));
    // Applies only to teams this person pays for. With 5 paid seats and 4 members, one invitation
    // fits (5 > 5 is false) and two are refused (6 > 5).
    if (team.billedToYou && members.size() + body.emails.size() > team.paidSeats)
        throw Problem(402, QStringLiteral("seat_limit"), QStringLiteral("The team's seats are all taken."));
    // Gathered apart from the stored list so that the reply holds only the new members.
    QList<Schemas::TeamMember> invited;
    for (const QString& email : body.emails) {
        Schemas::TeamMember m;
        m.deviceLimit = body.deviceLimit;
        m.email = email.trimmed();
        m.id = account.newId(QStringLiteral("mem"));
        m.invitedAt = account.now();
        m.role = sameCase<Schemas::TeamMember::RolePayload>(body.role);
        // The joining time is left unset, and this status is what allows resendInvite to act on
        // the member.
        m.status = Schemas::TeamMember::StatusPayload::invited;
        invited.append(m);
    }
    // The list is a reference into the account, so it must grow before recount reads it.
    members.append(invited);
    recount(account, team);
    return ok<InviteMembers>({invited});
}

// Changes the role, the device limit or both, whichever the request carries.
Reply updateMember(AccountState& account, const Call& call) {
    const auto body = payload<UpdateMember>(call);
    Schemas::Team& team = managedTeamOf(account, call);
    Schemas::TeamMember& member = memberOf(account, team, call);
    // Refused both ways: a role sent for the owner, even the same one, and the owner role sent for
    // somebody else. The owner's device limit can still be changed.
    if (body.role && (member.role == Schemas::TeamMember::RolePayload::owner ||
                      *body.role == Schemas::UpdateMemberPayload::RolePayload::owner))
        throw Problem(403, QStringLiteral("forbidden"),
                      QStringLiteral("The owner's role doesn't change here."));
    // Checked before the role is written, so a bad limit does not leave half of the change behind.
    if (body.deviceLimit)
        checkDeviceLimit(*body.deviceLimit);
    if (body.role)
        member.role = sameCase<Schemas::TeamMember::RolePayload>(*body.role);
    if (body.deviceLimit)
        member.deviceLimit = *body.deviceLimit;
    return ok<UpdateMember>({member});
}

Reply removeMember(AccountState& account, const Call& call) {
    Schemas::Team& team = managedTeamOf(account, call);
    const Schemas::TeamMember& member = memberOf(account, team, call);
    if (member.role == Schemas::TeamMember::RolePayload::owner)
        throw Problem(403, QStringLiteral("forbidden"), QStringLiteral("The owner can't be removed."));
    // The member reference points into the list being filtered, so the id is copied before the
    // entry goes; the loop over addresses needs it as well.
    const QString id = member.id;
    account.members[team.id].removeIf([&](const Schemas::TeamMember& m) { return m.id == id; });
    // Team addresses stop being theirs to use.
    for (Schemas::DedicatedIp& ip : account.dedicatedIps) {
        // Each address records its members twice, as ids and as entries, and both must drop the
        // person to stay in step.
        ip.memberIds.removeAll(id);
        ip.members.removeIf([&](const Schemas::DedicatedIpMember& m) { return m.id == id; });
    }
    // Runs after the removal, so the freed seat counts at the next invitation.
    recount(account, team);
    return done<RemoveMember>();
}

Reply resendInvite(AccountState& account, const Call& call) {
    Schemas::Team& team = managedTeamOf(account, call);
    Schemas::TeamMember& member = memberOf(account, team, call);
    if (member.status != Schemas::TeamMember::StatusPayload::invited)
        throw Problem(409, QStringLiteral("conflict"), QStringLiteral("They have already joined."));
    // Less than a minute since the last sending is too soon: 59 seconds is refused, 60 is allowed.
    if (member.invitedAt.secsTo(account.now()) < 60)
        throw Problem(429, QStringLiteral("rate_limited"), QStringLiteral("The invitation was just sent."));
    // Restarts the one-minute wait.
    member.invitedAt = account.now();
    return done<ResendInvite>();
}

// Takes the invitation out of the account and returns it by value, so it can be answered only
// once.
Schemas::TeamInvitation takeInvitation(AccountState& account, const Call& call) {
    for (qsizetype i = 0; i < account.invitations.size(); ++i)
        if (account.invitations[i].id == call.pathParameters.value(0))
            return account.invitations.takeAt(i);
    throw notFound(QStringLiteral("The invitation"));
}

Reply acceptInvitation(AccountState& account, const Call& call) {
    const auto body = payload<AcceptInvitation>(call);
    // The notice is compared before the invitation is taken, so a mismatch leaves it waiting to be
    // answered again. An unknown id passes this loop and is refused by takeInvitation.
    for (const Schemas::TeamInvitation& invitation : account.invitations)
        if (invitation.id == call.pathParameters.value(0) &&
            invitation.visibilityNotice.version != body.noticeVersion)
            throw Problem(409, QStringLiteral("conflict"), QStringLiteral("The team's notice has changed."));
    const Schemas::TeamInvitation invitation = takeInvitation(account, call);
    Schemas::Team team;
    team.billingOwnerName = invitation.teamName;
    team.createdAt = account.now();
    // Role, device limit, id and name come from the invitation, which is no longer stored in the
    // account by now.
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
    table.on<CreateTeam>(createTeam);
    table.on<UpdateTeam>(updateTeam);
    table.on<DeleteTeam>(deleteTeam);
    table.on<LeaveTeam>(leaveTeam);
    table.on<InviteMembers>(inviteMembers);
    table.on<UpdateMember>(updateMember);
    table.on<RemoveMember>(removeMember);
    table.on<ResendInvite>(resendInvite);
    table.on<GetTeam>([](AccountState& a, const Call& c) { return ok<GetTeam>({teamOf(a, c)}); });
    // teamOf runs first, so an unknown team is an error, while a known team without a stored list
    // gives an empty one.
    table.on<ListMembers>(
        [](AccountState& a, const Call& c) { return ok<ListMembers>({a.members.value(teamOf(a, c).id)}); });
    table.on<ListInvitations>(
        [](AccountState& a, const Call&) { return ok<ListInvitations>({a.invitations}); });
    table.on<AcceptInvitation>(acceptInvitation);
    // Declining needs no notice version: the invitation is taken out and dropped.
    table.on<DeclineInvitation>([](AccountState& a, const Call& c) {
        takeInvitation(a, c);
        return done<DeclineInvitation>();
    });
}

} // namespace corvane::development
