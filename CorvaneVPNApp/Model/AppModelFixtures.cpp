/*
 * Puts the model straight into a chosen state, such as a full seeded session, a free tier, no plan
 * or a paused tunnel. The methods write the model's fields through its setters or changeInPlace,
 * and themselves call no API and queue no tunnel command. Dates are reckoned from m_clock, so a
 * fixed clock gives repeatable results.
 */
#include "Model/AppModel.h"

namespace corvane {

namespace {

constexpr qint64 freeAllowanceBytes = 10'737'418'240; // 10 GiB
constexpr qint64 freeAllowancePeriodSeconds = 12 * 24 * 60 * 60;

} // namespace

// Takes the seed by value and moves its parts out. The machine is built around the given state as
// if entered now, without running any event through handle().
void AppModel::seed(Seed state) {
    setPhase(state.phase);
    setUser(std::optional<User>(std::move(state.user)));
    setDeviceID(std::move(state.deviceID));
    setDevices(std::move(state.devices));
    setFetchedLocations(std::move(state.locations));
    setDedicatedIPs(std::move(state.dedicatedIPs));
    setTeams(std::move(state.teams));
    setTeamMembers(std::move(state.members));
    setMfa(std::move(state.mfa));
    setSessions(std::move(state.sessions));
    setAccess(std::move(state.access));
    setMachine(ConnectionMachine(std::move(state.state), m_clock->now()));
    setTarget(std::move(state.target));
    setTunnelStatus(std::move(state.status));
    setExitCheck(std::move(state.exitCheck));
}

// With usedFraction 0.5 the account has used 5,368,709,120 bytes and stays active. At 1.0 the use
// equals the limit, so the allowance is exhausted, access is inactive and connectBlocker answers
// allowanceUsed, which it tests before the missing plan. Without resetting there is no reset date.
void AppModel::simulateFreeTier(bool resetting, double usedFraction) {
    const auto used = static_cast<qint64>(usedFraction * double(freeAllowanceBytes));
    DataAllowance allowance{
        .limitBytes = freeAllowanceBytes,
        .usedBytes = used,
        .resetsAt =
            resetting ? std::optional(m_clock->now().addSecs(freeAllowancePeriodSeconds)) : std::nullopt,
        .exhausted = used >= freeAllowanceBytes,
    };
    setAccess(Access{
        .active = used < freeAllowanceBytes,
        .source = Access::Source::personalPlan,
        .planName = QStringLiteral("Free"),
        .teamName = std::nullopt,
        .deviceLimit = 1,
        .devicesUsed = 1,
        .connectProblem = allowance.exhausted ? std::optional(QStringLiteral("plan_expired")) : std::nullopt,
        .freeTier = true,
        .phoneRequired = false,
        .dataAllowance = allowance,
        .adFilterAllowed = std::nullopt,
    });
    setSubscription(std::nullopt);
    // Works on a copy and leaves the first location as the sole free one; an empty list stays
    // empty.
    QList<Location> locations = m_fetchedLocations;
    for (qsizetype i = 0; i < locations.size(); ++i)
        locations[i].freeTier = i == 0;
    setFetchedLocations(std::move(locations));
    // Chosen last, when the free access and the changed list are already in place.
    setTarget(fallbackTarget());
}

// The subscription may still be given, to show an account whose plan gives no access. The device
// ID goes together with the list, so that it names no missing device.
void AppModel::simulateNoPlan(std::optional<Subscription> subscription) {
    setAccess(Access{.active = false, .source = Access::Source::none});
    setSubscription(std::move(subscription));
    setDevices(DeviceList{});
    setDeviceID(std::nullopt);
    setMachine(ConnectionMachine(ConnectionState::disconnected(), m_clock->now()));
}

void AppModel::showAwaitingApproval() {
    setAwaitingApproval(true);
}

// Without a tunnel status there is nothing to pause, and the call is ignored.
void AppModel::pauseStatus(qint64 minutes) {
    if (!m_tunnelStatus)
        return;
    const QDateTime until = m_clock->now().addSecs(minutes * 60);
    changeInPlace(m_tunnelStatus, &AppModel::tunnelStatusChanged,
                  [&until](std::optional<TunnelStatus>& status) { status->pausedUntil = until; });
}

// An empty value leaves the permission unstated, which differs from false; without access the call
// does nothing.
void AppModel::setAdFilterAllowed(std::optional<bool> allowed) {
    if (!m_access)
        return;
    changeInPlace(m_access, &AppModel::accessChanged,
                  [&allowed](std::optional<Access>& access) { access->adFilterAllowed = allowed; });
}

void AppModel::clearMfa() {
    setMfa(MfaOverview{.enabled = false, .factors = {}, .recoveryCodesRemaining = 0});
}

} // namespace corvane
