/*
 * Turns the person's choices into changes of the connection: selecting a target, connecting,
 * disconnecting, retrying a switch and dismissing a failure. select() stores the target and, with
 * a connection up, connects anew; a connect with a target goes through it first. Disconnecting and
 * dismissing both pass an event to the state machine, raise m_tunnelGeneration and then queue a
 * stop. The rest supplies what is displayed: the data allowance, target titles and team members.
 */
#include "Model/AppModel.h"

#include "Model/FailureLog.h"

#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Tasks/Launch.h"

#include <QPointer>

namespace corvane {

namespace {

// Usage stays hidden, when the person asked so, until this share of the allowance is used.
constexpr double hiddenUsageShare = 0.8;

} // namespace

// A locked target is ignored, and so is the current one while its connection is active. With no
// connection up this only stores the choice.
void AppModel::select(const ConnectTarget& target) {
    if (isLocked(target))
        return;
    const bool up = connectionState().isActive();
    if (m_target == target && up)
        return;
    // Has to come before setTarget(), after which the earlier target could no longer be read from
    // m_target.
    if (up)
        m_selectedBefore = m_target;
    setTarget(target);
    if (target.kind() == ConnectTarget::Kind::location)
        if (const std::optional<Location> found = location(target.locationCode());
            found && found->capacity == Location::Capacity::onDemand)
            launch(warmSelectedLocation(target.locationCode()), this);
    if (up)
        connect();
}

QCoro::Task<> AppModel::warmSelectedLocation(QString code) {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    Location warmed;
    try {
        warmed = co_await m_api->warmLocation(code);
    } catch (...) {
        // Warming is only a help: if it fails, the selection and any connect go on, and the list
        // stays as it was.
        co_return;
    }
    if (!session.isCurrent())
        co_return;
    // Built on the list as it is now, since it may have been replaced during the request.
    setFetchedLocations(Location::updatingCapacity(m_fetchedLocations, code, warmed, isFree()));
    watchStartingLocation();
}

void AppModel::connect(const std::optional<ConnectTarget>& target) {
    if (target)
        select(*target);
    // With a connection up, select() has already called connect(), so this covers the idle case.
    if (!connectionState().isActive())
        connect();
}

void AppModel::toggleConnection() {
    if (connectionState().isActive())
        disconnect();
    else
        connect();
}

void AppModel::disconnect() {
    // The pending attempt is cancelled first, before the state it works with is cleared.
    if (m_connectTask)
        m_connectTask->cancel();
    setSwitchFailure(std::nullopt);
    m_smartLocation->setFasterLocation(std::nullopt);
    m_smartLocation->setConnectedNetwork(std::nullopt);
    m_connectedLocationCode.reset();
    m_restartingTunnel = false;
    m_requestedConfig.reset();
    handle(ConnectionEvent::disconnectRequested());
    setTunnelStatus(std::nullopt);
    setExitCheck(std::nullopt);
    ++m_tunnelGeneration;
    enqueueStop();
}

void AppModel::retrySwitch() {
    // The copy keeps the wanted target valid while select() runs, whatever happens to
    // m_switchFailure meanwhile.
    if (const std::optional<SwitchFailure> failure = m_switchFailure)
        select(failure->wanted);
}

void AppModel::dismissFailure() {
    handle(ConnectionEvent::dismissed());
    ++m_tunnelGeneration;
    enqueueStop();
}

// With hiding on, 7.9 GB of 10 GB is a share of 0.79 and gives nothing, while 8 GB reaches 0.8 and
// is returned. A limit of 0 skips the division, and the allowance is returned.
std::optional<DataAllowance> AppModel::visibleAllowance() const {
    if (!m_access || !m_access->freeTier || !m_access->dataAllowance)
        return std::nullopt;
    const DataAllowance& allowance = *m_access->dataAllowance;
    if (m_preferences->hideDataUsage() && allowance.limitBytes > 0 &&
        double(allowance.usedBytes) / double(allowance.limitBytes) < hiddenUsageShare)
        return std::nullopt;
    return allowance;
}

QString AppModel::title(const ConnectTarget& target) const {
    if (target.isSmart())
        return QStringLiteral("Smart location");
    const QString code = target.locationCode();
    const std::optional<Location> found = location(code);
    return found ? found->displayName() : code;
}

QCoro::Task<> AppModel::loadMembers(Team team) {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    std::optional<QList<TeamMember>> members;
    try {
        members = co_await m_api->listMembers(team.id);
    } catch (...) {
        noteFailure(QStringLiteral("team members"));
    }
    if (!session.isCurrent())
        co_return;
    QHash<QString, QList<TeamMember>> lists = m_teamMembers;
    // A failed load stores an empty list and marks the team as failed, which tells it from a team
    // without members. The next successful load clears the mark.
    lists.insert(team.id, members.value_or(QList<TeamMember>()));
    setTeamMembers(std::move(lists));
    QSet<QString> failed = m_teamMembersFailed;
    if (members)
        failed.remove(team.id);
    else
        failed.insert(team.id);
    setTeamMembersFailed(std::move(failed));
}

void AppModel::clearLoadError() {
    setLoadError(std::nullopt);
}

} // namespace corvane
