/*
 * Loads one team's details and members through the host's teams API and forwards each change to
 * the same API. The loads are coroutines of the model, so they check that it still exists before
 * storing anything. The changes hand back tasks that do not use the model after the call has been
 * made. Leaving and deleting share one helper, which refreshes the account afterwards.
 */
#include "Teams/TeamModel.h"

#include "Model/FailureLog.h"

#include "Facade/Interfaces/TeamsAPI.h"

#include <QPointer>

namespace corvane {

namespace {

// Takes the task by value, so the coroutine's own frame keeps it alive until it finishes. An
// exception from the call passes through to whoever awaits.
template <typename T> QCoro::Task<> withoutResult(QCoro::Task<T> call) {
    co_await std::move(call);
}

// Free of the model: the host outlives every team model.
QCoro::Task<> endTeam(BillingHost& host, QString teamId, bool deleting) {
    const TeamsAPI& api = host.teamsAPI();
    // Made before the await: GCC 12 destroys a task made inside a co_await's conditional twice.
    QCoro::Task<> ending = deleting ? api.deleteTeam(std::move(teamId)) : api.leaveTeam(std::move(teamId));
    // An exception leaves the coroutine here, before the refresh.
    co_await std::move(ending);
    co_await host.refresh();
}

} // namespace

TeamModel::TeamModel(BillingHost& host, Team team, QObject* parent)
    : QObject(parent), m_host(host), m_team(std::move(team)) {}

void TeamModel::setDetails(std::optional<TeamDetails> value) {
    // The equality check keeps a reload that brings the same data from notifying the views.
    if (m_details == value)
        return;
    m_details = std::move(value);
    Q_EMIT detailsChanged();
}

void TeamModel::setMembers(QList<TeamMemberDetails> value) {
    if (m_members == value)
        return;
    m_members = std::move(value);
    Q_EMIT membersChanged();
}

void TeamModel::setLoadError(std::optional<QString> value) {
    if (m_loadError == value)
        return;
    m_loadError = std::move(value);
    Q_EMIT loadErrorChanged();
}

QCoro::Task<> TeamModel::load() {
    // The model may be deleted while a request is pending; this pointer then turns null, and no
    // member may be touched after the awaits without checking it.
    const QPointer<TeamModel> self(this);
    // Both requests go out together; the details are awaited first.
    QCoro::Task<TeamDetails> detailing = m_host.teamsAPI().getTeam(m_team.id);
    QCoro::Task<QList<TeamMemberDetails>> listing = m_host.teamsAPI().listMemberDetails(m_team.id);
    std::optional<TeamDetails> details;
    std::optional<QList<TeamMemberDetails>> members;
    try {
        details = co_await std::move(detailing);
    } catch (...) {
        noteFailure(QStringLiteral("team details"));
    }
    // Has its own try block, so a failure of the details still lets the member request finish, and
    // each failure is logged under its own name.
    try {
        members = co_await std::move(listing);
    } catch (...) {
        noteFailure(QStringLiteral("team members"));
    }
    if (!self)
        co_return;
    // One missing answer is enough to discard the other, so details and members stay from the same
    // load.
    if (!details || !members) {
        setLoadError(loadFailedText);
        co_return;
    }
    setDetails(std::move(details));
    setMembers(std::move(*members));
    setLoadError(std::nullopt);
}

QCoro::Task<> TeamModel::loadMembers() {
    const QPointer<TeamModel> self(this);
    QCoro::Task<QList<TeamMemberDetails>> listing = m_host.teamsAPI().listMemberDetails(m_team.id);
    std::optional<QList<TeamMemberDetails>> members;
    try {
        members = co_await std::move(listing);
    } catch (...) {
        noteFailure(QStringLiteral("team members"));
    }
    if (!self)
        co_return;
    // Unlike load(), a failure here empties the list, and the error is set after the members have
    // been announced.
    setMembers(members.value_or(QList<TeamMemberDetails>()));
    setLoadError(members ? std::nullopt : std::optional<QString>(loadFailedText));
}

// Not a coroutine itself: the team's ID is read during the call, before the task is returned.
QCoro::Task<> TeamModel::rename(QString name) const {
    return withoutResult(m_host.teamsAPI().renameTeam(m_team.id, std::move(name)));
}

QCoro::Task<> TeamModel::setDefaultDeviceLimit(qint64 limit) const {
    return withoutResult(m_host.teamsAPI().setTeamDeviceLimit(m_team.id, limit));
}

QCoro::Task<> TeamModel::setRole(QString memberId, Team::Role role) const {
    // Passes only the role and leaves the device limit absent; setDeviceLimit() does the reverse.
    return withoutResult(m_host.teamsAPI().updateMember(m_team.id, std::move(memberId), role, std::nullopt));
}

QCoro::Task<> TeamModel::setDeviceLimit(QString memberId, qint64 limit) const {
    return withoutResult(m_host.teamsAPI().updateMember(m_team.id, std::move(memberId), std::nullopt, limit));
}

QCoro::Task<> TeamModel::remove(QString memberId) const {
    return m_host.teamsAPI().removeMember(m_team.id, std::move(memberId));
}

QCoro::Task<> TeamModel::resendInvite(QString memberId) const {
    return m_host.teamsAPI().resendInvite(m_team.id, std::move(memberId));
}

QCoro::Task<> TeamModel::invite(QStringList addresses, Team::Role role, qint64 deviceLimit) const {
    return withoutResult(m_host.teamsAPI().inviteMembers(
        m_team.id, QList<QString>(addresses.begin(), addresses.end()), role, deviceLimit));
}

QCoro::Task<> TeamModel::leave() const {
    // The helper takes the ID by value, so its coroutine keeps a copy of its own.
    return endTeam(m_host, m_team.id, false);
}

QCoro::Task<> TeamModel::deleteTeam() const {
    return endTeam(m_host, m_team.id, true);
}

} // namespace corvane
