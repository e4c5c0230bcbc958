/*
 * Manages teams, their members, invitations and access to dedicated addresses through the service.
 * The members fill path, headers and body, then go one of two ways: call or sendTeamUpdate where
 * an answer is converted, sendForNoContent where success has no body. Team and member answers are
 * mapped in one place each, so the calls that return them agree on every field. Nothing is cached
 * here, so callers take the new state from the returned value or load it again.
 */
#include "API/Operations/DedicatedIpOperations.h"
#include "API/Operations/InvitationOperations.h"
#include "API/Operations/TeamMemberOperations.h"
#include "API/Operations/TeamOperations.h"
#include "Facade/Conversion/ConversionRules.h"
#include "Facade/Conversion/DedicatedIPConversion.h"
#include "Facade/Conversion/TeamConversion.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/FacadeCall.h"

#include <QUuid>

namespace corvane {

namespace Schemas = Components::Schemas;

namespace {

// Joins the converted team with the billing and seat fields that TeamDetails keeps beside it. The
// initialisation is positional, so the values must stay in the order of the TeamDetails members;
// swapping paidSeats and seatsUsed could go unnoticed by the compiler.
TeamDetails teamDetails(const Schemas::Team& team) {
    return TeamDetails{convert::toDomain(team), team.billedToYou, team.billingOwnerName,
                       team.defaultDeviceLimit, team.paidSeats,   team.seatsUsed};
}

// Positional as well: deviceLimit, what the member may use, comes before devicesInUse, what is
// used now.
TeamMemberDetails memberDetails(const Schemas::TeamMember& member) {
    return TeamMemberDetails{convert::toDomain(member), member.deviceLimit, member.devicesInUse,
                             member.mfaEnabled, member.lastActiveAt};
}

// Keeps the service's order and converts each entry with the overload above; an empty list stays
// empty.
QList<TeamMemberDetails> memberDetails(const QList<Schemas::TeamMember>& members) {
    QList<TeamMemberDetails> out;
    for (const Schemas::TeamMember& member : members)
        out.append(memberDetails(member));
    return out;
}

// Shared by renameTeam and setTeamDeviceLimit, which each set one field of the body and leave the
// other untouched. The client and the arguments are taken by value, so the coroutine's frame owns
// them while the request runs.
QCoro::Task<TeamDetails> sendTeamUpdate(Client client, QString teamId, Schemas::UpdateTeamPayload body) {
    Operations::UpdateTeam::Input input;
    input.path.teamId = std::move(teamId);
    input.body.json = std::move(body);
    QCoro::Task<Operations::UpdateTeam::Output> sending = perform<Operations::UpdateTeam>(client, input);
    const Operations::UpdateTeam::Output output = co_await std::move(sending);
    co_return teamDetails(output.ok().body.json.data);
}

} // namespace

QCoro::Task<TeamDetails> CorvaneVPNAPI::getTeam(QString teamId) const {
    Operations::GetTeam::Input input;
    input.path.teamId = std::move(teamId);
    return call<Operations::GetTeam>(m_client, std::move(input),
                                     [](const Operations::GetTeam::Output& output) -> TeamDetails {
                                         return teamDetails(output.ok().body.json.data);
                                     });
}

QCoro::Task<QList<TeamMemberDetails>> CorvaneVPNAPI::listMemberDetails(QString teamId) const {
    Operations::ListMembers::Input input;
    input.path.teamId = std::move(teamId);
    return call<Operations::ListMembers>(
        m_client, std::move(input),
        [](const Operations::ListMembers::Output& output) -> QList<TeamMemberDetails> {
            return memberDetails(output.ok().body.json.data);
        });
}

QCoro::Task<TeamDetails> CorvaneVPNAPI::createTeam(QString name) const {
    Operations::CreateTeam::Input input;
    input.body.json.name = std::move(name);
    return call<Operations::CreateTeam>(m_client, std::move(input),
                                        [](const Operations::CreateTeam::Output& output) -> TeamDetails {
                                            // A new team is expected as 201 Created, not as 200;
                                            // another answer makes created() throw. inviteMembers
                                            // follows the same rule.
                                            return teamDetails(output.created().body.json.data);
                                        });
}

// Only the name is filled in, so the device limit does not take part in the request.
QCoro::Task<TeamDetails> CorvaneVPNAPI::renameTeam(QString teamId, QString name) const {
    Schemas::UpdateTeamPayload body;
    body.name = std::move(name);
    return sendTeamUpdate(*m_client, std::move(teamId), std::move(body));
}

// Changes the team's default limit; the limit of a single member is set through updateMember.
QCoro::Task<TeamDetails> CorvaneVPNAPI::setTeamDeviceLimit(QString teamId, qint64 deviceLimit) const {
    Schemas::UpdateTeamPayload body;
    body.defaultDeviceLimit = deviceLimit;
    return sendTeamUpdate(*m_client, std::move(teamId), std::move(body));
}

// Success is an answer without content, so the task finishes with no value and a refusal arrives
// as an exception.
QCoro::Task<> CorvaneVPNAPI::deleteTeam(QString teamId) const {
    Operations::DeleteTeam::Input input;
    input.path.teamId = std::move(teamId);
    return sendForNoContent<Operations::DeleteTeam>(*m_client, std::move(input));
}

QCoro::Task<> CorvaneVPNAPI::leaveTeam(QString teamId) const {
    Operations::LeaveTeam::Input input;
    input.path.teamId = std::move(teamId);
    return sendForNoContent<Operations::LeaveTeam>(*m_client, std::move(input));
}

QCoro::Task<QList<TeamMemberDetails>> CorvaneVPNAPI::inviteMembers(QString teamId, QList<QString> emails,
                                                                   Team::Role role,
                                                                   qint64 deviceLimit) const {
    using Payload = Schemas::InviteMemberPayload;
    Operations::InviteMembers::Input input;
    input.path.teamId = std::move(teamId);
    // A new random key is made for each call, so two calls with the same addresses carry different
    // keys. It is a UUID in upper case without braces, 36 characters long.
    input.headers.idempotencyKey = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // The body is filled by position: device limit, addresses, role. The one limit and the one
    // role apply to all addresses in the list.
    input.body.json = {deviceLimit, std::move(emails),
                       convert::enumFromSchema(role, Payload::RolePayload::member)};
    return call<Operations::InviteMembers>(
        m_client, std::move(input),
        [](const Operations::InviteMembers::Output& output) -> QList<TeamMemberDetails> {
            return memberDetails(output.created().body.json.data);
        });
}

// Both changes are optional. An empty role or limit is left unset in the body, so passing only a
// limit of 5 sends that limit and no role.
QCoro::Task<TeamMemberDetails> CorvaneVPNAPI::updateMember(QString teamId, QString memberId,
                                                           std::optional<Team::Role> role,
                                                           std::optional<qint64> deviceLimit) const {
    using Payload = Schemas::UpdateMemberPayload;
    Operations::UpdateMember::Input input;
    input.path = {std::move(teamId), std::move(memberId)};
    if (role)
        input.body.json.role = convert::enumFromSchema(*role, Payload::RolePayload::member);
    // Assigned without a test because the field takes the optional as it is; the role needs one
    // because its value must be converted first.
    input.body.json.deviceLimit = deviceLimit;
    return call<Operations::UpdateMember>(
        m_client, std::move(input), [](const Operations::UpdateMember::Output& output) -> TeamMemberDetails {
            return memberDetails(output.ok().body.json.data);
        });
}

QCoro::Task<> CorvaneVPNAPI::removeMember(QString teamId, QString memberId) const {
    Operations::RemoveMember::Input input;
    // Both ids are strings set by position, so the compiler would not notice them swapped: team
    // first, then member. The same holds for resendInvite.
    input.path = {std::move(teamId), std::move(memberId)};
    return sendForNoContent<Operations::RemoveMember>(*m_client, std::move(input));
}

QCoro::Task<> CorvaneVPNAPI::resendInvite(QString teamId, QString memberId) const {
    Operations::ResendInvite::Input input;
    input.path = {std::move(teamId), std::move(memberId)};
    return sendForNoContent<Operations::ResendInvite>(*m_client, std::move(input));
}

// Each invitation carries the visibility notice to show, text and version. The version must be
// kept with it, since acceptInvitation sends it back.
QCoro::Task<QList<TeamInvitation>> CorvaneVPNAPI::listInvitations() const {
    return call<Operations::ListInvitations>(
        m_client, {}, [](const Operations::ListInvitations::Output& output) -> QList<TeamInvitation> {
            QList<TeamInvitation> invitations;
            for (const Schemas::TeamInvitation& invitation : output.ok().body.json.data)
                invitations.append(TeamInvitation{
                    invitation.id, invitation.teamName,
                    convert::enumFromSchema(invitation.role, Team::Role::member), invitation.deviceLimit,
                    invitation.visibilityNotice.text, invitation.visibilityNotice.version});
            return invitations;
        });
}

// Takes the whole invitation rather than its id, because the service is also told which version of
// the notice was accepted. Declining needs the id alone.
QCoro::Task<> CorvaneVPNAPI::acceptInvitation(TeamInvitation invitation) const {
    Operations::AcceptInvitation::Input input;
    input.path.invitationId = std::move(invitation.id);
    input.body.json.noticeVersion = std::move(invitation.visibilityNoticeVersion);
    return call<Operations::AcceptInvitation>(
        m_client, std::move(input), [](const Operations::AcceptInvitation::Output& output) {
            // Called for its check: an unexpected answer throws here, and without this line it
            // would pass as success.
            output.ok(); // the updated user is not kept; callers reload the account
        });
}

QCoro::Task<> CorvaneVPNAPI::declineInvitation(QString invitationId) const {
    Operations::DeclineInvitation::Input input;
    input.path.invitationId = std::move(invitationId);
    return sendForNoContent<Operations::DeclineInvitation>(*m_client, std::move(input));
}

// Sends the list of member ids as given, an empty one included, and returns the address as the
// service describes it after the change.
QCoro::Task<DedicatedIP> CorvaneVPNAPI::updateDedicatedIpAccess(QString ipId,
                                                                QList<QString> memberIds) const {
    Operations::UpdateDedicatedIpAccess::Input input;
    input.path.ipId = std::move(ipId);
    input.body.json.memberIds = std::move(memberIds);
    return call<Operations::UpdateDedicatedIpAccess>(
        m_client, std::move(input),
        [](const Operations::UpdateDedicatedIpAccess::Output& output) -> DedicatedIP {
            return convert::toDomain(output.ok().body.json.data);
        });
}

} // namespace corvane
