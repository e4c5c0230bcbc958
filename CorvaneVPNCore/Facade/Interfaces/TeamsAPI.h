#pragma once

#include "Models/Teams/Team.h"
#include "Models/Teams/TeamsBilling.h"

#include <qcorotask.h>

#include <QString>
#include <optional>

namespace corvane {

// Teams, their members and invitations, and teams billing.
//
// Application models take this narrow part of the service API; CorvaneVPNAPI implements it, tests
// fake it. Calls are made on the main thread; see CorvaneVPNAPI for how failures arrive.
class TeamsAPI {
public:
    virtual ~TeamsAPI() = default;

    virtual QCoro::Task<QList<Team>> listTeams() const = 0;
    virtual QCoro::Task<QList<TeamMember>> listMembers(QString teamId) const = 0;
    virtual QCoro::Task<TeamDetails> getTeam(QString teamId) const = 0;
    virtual QCoro::Task<QList<TeamMemberDetails>> listMemberDetails(QString teamId) const = 0;
    virtual QCoro::Task<TeamDetails> createTeam(QString name) const = 0;
    virtual QCoro::Task<TeamDetails> renameTeam(QString teamId, QString name) const = 0;
    virtual QCoro::Task<TeamDetails> setTeamDeviceLimit(QString teamId, qint64 deviceLimit) const = 0;
    virtual QCoro::Task<> deleteTeam(QString teamId) const = 0;
    virtual QCoro::Task<> leaveTeam(QString teamId) const = 0;
    // Sent with an idempotency key of its own, new for every call.
    virtual QCoro::Task<QList<TeamMemberDetails>>
    inviteMembers(QString teamId, QList<QString> emails, Team::Role role, qint64 deviceLimit) const = 0;
    // Sends only what is given.
    virtual QCoro::Task<TeamMemberDetails> updateMember(QString teamId, QString memberId,
                                                        std::optional<Team::Role> role,
                                                        std::optional<qint64> deviceLimit) const = 0;
    virtual QCoro::Task<> removeMember(QString teamId, QString memberId) const = 0;
    virtual QCoro::Task<> resendInvite(QString teamId, QString memberId) const = 0;
    virtual QCoro::Task<QList<TeamInvitation>> listInvitations() const = 0;
    // Agrees to the visibility notice the invitation came with.
    virtual QCoro::Task<> acceptInvitation(TeamInvitation invitation) const = 0;
    virtual QCoro::Task<> declineInvitation(QString invitationId) const = 0;
    virtual QCoro::Task<TeamsBilling> getTeamsBilling() const = 0;
    virtual QCoro::Task<TeamsBilling> updateTeamsBilling(qint64 seatsAtRenewal) const = 0;
    virtual QCoro::Task<TeamsBilling> cancelTeamsPlan() const = 0;
    virtual QCoro::Task<TeamsBilling> resumeTeamsPlan() const = 0;
};

} // namespace corvane
