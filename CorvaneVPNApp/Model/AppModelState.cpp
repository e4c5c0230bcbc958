/*
 * Holds the model's state setters and the place lists derived from that state. Most setters pass
 * the member, the new value and the matching change signal to assign, so a write to these members
 * and its notification go together. The derived lists have no setter. locationViews() builds them
 * from the fetched list and the tier on the first read and keeps the result until either input
 * differs. A new fetched list or access record therefore takes effect at the next read, without an
 * explicit reset.
 */
#include "Model/AppModel.h"

#include "Facade/CorvaneVPNAPI.h"

#include <algorithm>

namespace corvane {

// Emits the signal itself instead of going through assign, so updaterChanged goes out on each
// call, even when the same pointer is stored again.
void AppModel::setUpdater(std::shared_ptr<AppUpdating> value) {
    m_updater = std::move(value);
    Q_EMIT updaterChanged();
}

void AppModel::setLaunchError(std::optional<QString> value) {
    assign(m_launchError, std::move(value), &AppModel::launchErrorChanged);
}

void AppModel::setPhase(Phase value) {
    // The reason belongs to the signed-out phase alone. It is cleared before the phase is
    // assigned, so a listener on phaseChanged finds no stale reason. Moving to signedOut leaves
    // the reason as it is, so one set beforehand survives the change.
    if (value != Phase::signedOut)
        setSessionEndReason(std::nullopt);
    assign(m_phase, value, &AppModel::phaseChanged);
}

void AppModel::setAwaitingApproval(bool value) {
    assign(m_awaitingApproval, value, &AppModel::awaitingApprovalChanged);
}

void AppModel::setScreen(Screen value) {
    assign(m_screen, value, &AppModel::screenChanged);
}

void AppModel::setUser(std::optional<User> value) {
    assign(m_user, std::move(value), &AppModel::userChanged);
}

void AppModel::setSubscription(std::optional<Subscription> value) {
    assign(m_subscription, std::move(value), &AppModel::subscriptionChanged);
}

void AppModel::setDeviceID(std::optional<QString> value) {
    assign(m_deviceID, std::move(value), &AppModel::deviceIDChanged);
}

void AppModel::setDevices(DeviceList value) {
    assign(m_devices, std::move(value), &AppModel::devicesChanged);
}

void AppModel::setFetchedLocations(QList<Location> value) {
    assign(m_fetchedLocations, std::move(value), &AppModel::fetchedLocationsChanged);
}

void AppModel::setDedicatedIPs(QList<DedicatedIP> value) {
    assign(m_dedicatedIPs, std::move(value), &AppModel::dedicatedIPsChanged);
}

void AppModel::setTeams(QList<Team> value) {
    assign(m_teams, std::move(value), &AppModel::teamsChanged);
}

void AppModel::setTeamMembers(QHash<QString, QList<TeamMember>> value) {
    assign(m_teamMembers, std::move(value), &AppModel::teamMembersChanged);
}

void AppModel::setTeamMembersFailed(QSet<QString> value) {
    assign(m_teamMembersFailed, std::move(value), &AppModel::teamMembersFailedChanged);
}

void AppModel::setMfa(std::optional<MfaOverview> value) {
    assign(m_mfa, std::move(value), &AppModel::mfaChanged);
}

void AppModel::setRecoveryCodeSetSize(std::optional<qint64> value) {
    assign(m_recoveryCodeSetSize, std::move(value), &AppModel::recoveryCodeSetSizeChanged);
}

void AppModel::setSessions(QList<SignedInSession> value) {
    assign(m_sessions, std::move(value), &AppModel::sessionsChanged);
}

void AppModel::setDataExport(std::optional<DataExport> value) {
    assign(m_dataExport, std::move(value), &AppModel::dataExportChanged);
}

void AppModel::setAccess(std::optional<Access> value) {
    assign(m_access, std::move(value), &AppModel::accessChanged);
}

void AppModel::setReferral(std::optional<Referral> value) {
    assign(m_referral, std::move(value), &AppModel::referralChanged);
}

void AppModel::setReferralFailed(bool value) {
    assign(m_referralFailed, value, &AppModel::referralFailedChanged);
}

void AppModel::setWasOnFree(bool value) {
    assign(m_wasOnFree, value, &AppModel::wasOnFreeChanged);
}

void AppModel::setLoadError(std::optional<QString> value) {
    assign(m_loadError, std::move(value), &AppModel::loadErrorChanged);
}

void AppModel::setRefreshError(std::optional<QString> value) {
    assign(m_refreshError, std::move(value), &AppModel::refreshErrorChanged);
}

void AppModel::setSessionEndReason(std::optional<FailureReason> value) {
    assign(m_sessionEndReason, value, &AppModel::sessionEndReasonChanged);
}

void AppModel::setRefreshing(bool value) {
    assign(m_refreshing, value, &AppModel::refreshingChanged);
}

void AppModel::setMachine(ConnectionMachine value) {
    assign(m_machine, std::move(value), &AppModel::machineChanged);
}

void AppModel::setTunnelStatus(std::optional<TunnelStatus> value) {
    assign(m_tunnelStatus, std::move(value), &AppModel::tunnelStatusChanged);
}

void AppModel::setTarget(std::optional<ConnectTarget> value) {
    assign(m_target, std::move(value), &AppModel::targetChanged);
}

void AppModel::setSwitchFailure(std::optional<SwitchFailure> value) {
    assign(m_switchFailure, std::move(value), &AppModel::switchFailureChanged);
}

void AppModel::setExitCheck(std::optional<ExitIP> value) {
    assign(m_exitCheck, std::move(value), &AppModel::exitCheckChanged);
}

void AppModel::setSuspectWiFi(std::optional<WiFiTrust> value) {
    assign(m_suspectWiFi, std::move(value), &AppModel::suspectWiFiChanged);
}

void AppModel::setTrustRefusal(std::optional<QString> value) {
    assign(m_trustRefusal, std::move(value), &AppModel::trustRefusalChanged);
}

// Returns a list by value, which in Qt costs a reference count rather than a copy of the places.
QList<Location> AppModel::locations() const {
    return locationViews().shown;
}

// Const for callers, yet it refills m_locationViews when the tier or the fetched list has changed.
// The reference points into that cache, and a later rebuild replaces what it refers to, so copy
// the part you need before changing the access or the locations.
const AppModel::LocationViews& AppModel::locationViews() const {
    const bool free = isFree();
    // A copy held here shares the fetched list's data until the model stores another list.
    if (m_locationViews && m_locationViews->free == free &&
        m_locationViews->fetched.isSharedWith(m_fetchedLocations))
        return *m_locationViews;
    // Keeping the fetched list in the views holds its buffer alive, so a later list can't turn up
    // at the same address and pass for the old one. Outside the free tier the shown list stays
    // this same shared data.
    LocationViews views{m_fetchedLocations, free, m_fetchedLocations, {}, {}};
    if (free) {
        views.shown.clear();
        views.shown.reserve(m_fetchedLocations.size());
        for (const Location& location : m_fetchedLocations)
            views.shown.append(location.forFreeTier());
    }
    // Every place connectable and none put first: the list itself, shared rather than copied.
    const bool asShown = std::all_of(views.shown.cbegin(), views.shown.cend(), [free](const Location& l) {
        // A free place on the free tier fails the test because it may have to move to the front.
        // An empty list passes, and is then shared like a complete one.
        return l.isAvailable() && !(free && l.freeTier);
    });
    if (asShown) {
        views.connectable = ConnectableLocations(views.shown);
    } else {
        // Positions in the shown list rather than copies of its places.
        QList<qsizetype> first;
        QList<qsizetype> others;
        // Walking in index order keeps the shown order within each group, and unavailable places
        // enter neither.
        for (qsizetype i = 0; i < views.shown.size(); ++i) {
            const Location& location = std::as_const(views.shown).at(i);
            if (!location.isAvailable())
                continue;
            (free && location.freeTier ? first : others).append(i);
        }
        // On the free tier, with a paid place at 0, free ones at 1 and 3 and an unavailable one at
        // 2, first is [1, 3] and others is [0], giving [1, 3, 0]. Otherwise first starts empty and
        // the result is simply the available positions in order.
        first += others;
        views.connectable = ConnectableLocations(views.shown, std::move(first));
    }
    // The loop below runs backwards because insert replaces an earlier entry: for a code at
    // positions 1 and 4, 4 is written first and 1 then overwrites it.
    views.shownByCode.reserve(views.shown.size());
    // A code listed twice finds its first place.
    for (qsizetype i = views.shown.size() - 1; i >= 0; --i)
        views.shownByCode.insert(views.shown.at(i).code, i);
    m_locationViews = std::move(views);
    return *m_locationViews;
}

// Without an access record the answer is false, so places are shown as fetched until one is set.
bool AppModel::isFree() const {
    return m_access && m_access->freeTier;
}

QUrl AppModel::serviceURL() const {
    return m_api->baseURL();
}

} // namespace corvane
