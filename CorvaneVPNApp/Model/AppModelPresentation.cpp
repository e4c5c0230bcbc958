/*
 * Answers questions about plans, dedicated IPs and places, and carries out the account's actions
 * on them. The questions are worked out at each call from what the model already holds, so they
 * are as fresh as the last refresh and make no request. The actions go through guarded() and then
 * either replace the one changed entry or call refresh() to load the account again. An exception
 * out of guarded() leaves the action before those steps, so the held lists stay as they were.
 */
#include "Model/AppModel.h"

#include "SmartLocation/SmartLocationModel.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Tasks/Launch.h"

#include <algorithm>

namespace corvane {

namespace {

// The plan that includes a dedicated IP.
const QString plusPlan = QStringLiteral("plus");
// Carries its own spaces, so the parts joined with it need none.
const QString separator = QStringLiteral(" · ");

bool isActivePlus(const std::optional<Subscription>& subscription) {
    return subscription && subscription->isActive() && subscription->planCode == plusPlan;
}

// The result points into the list given, or is null when no id matches. It holds only while that
// list is unchanged, so don't keep it across a co_await.
const DedicatedIP* findIP(const QList<DedicatedIP>& ips, const QString& id) {
    for (const DedicatedIP& ip : ips)
        if (ip.id == id)
            return &ip;
    return nullptr;
}

// The two fallback states are labelled as shared, because the address in use is then not the
// residential one. Any state not named here gets the plain label, with the provider added when
// known: "Residential IP · Some ISP", or just "Residential IP".
QString residentialLabel(const DedicatedIP& ip) {
    using Upstream = DedicatedIP::UpstreamState;
    if (ip.upstreamState == Upstream::sharedFallback)
        return QStringLiteral("Shared IP") + separator + QStringLiteral("residential unavailable");
    if (ip.upstreamState == Upstream::quotaExceeded)
        return QStringLiteral("Shared IP") + separator + QStringLiteral("residential data used up");
    if (ip.upstreamState == Upstream::down)
        return QStringLiteral("Residential IP") + separator + QStringLiteral("unavailable");
    return QStringLiteral("Residential IP") + (ip.isp ? separator + *ip.isp : QString());
}

} // namespace

// An add-on of an inactive subscription is not reported, even if it has no location yet.
std::optional<AddonCode> AppModel::addonAwaitingLocation() const {
    if (!m_subscription || !m_subscription->isActive())
        return std::nullopt;
    // A waiting residential IP comes before a waiting extra one.
    for (const AddonCode code : {AddonCode::residentialIP, AddonCode::extraIP})
        if (m_subscription->hasAddonAwaitingLocation(code))
            return code;
    return std::nullopt;
}

bool AppModel::appStoreSubscriptionActive() const {
    return m_subscription && m_subscription->isAppStore && m_subscription->isActive();
}

// Either the person's own active plan or a role in a team is enough. A plain member of a team with
// an active plan doesn't qualify, nor does the owner of a team whose plan has ended.
bool AppModel::canBuyDedicatedIP() const {
    if (isActivePlus(m_subscription))
        return true;
    return std::any_of(m_teams.begin(), m_teams.end(), [](const Team& team) {
        return team.planActive && (team.role == Team::Role::owner || team.role == Team::Role::admin);
    });
}

// Addresses owned by a team don't count as claimed: with an active plan, one team IP and no
// personal one, this is true.
bool AppModel::plusIPUnclaimed() const {
    if (!isActivePlus(m_subscription))
        return false;
    return std::none_of(m_dedicatedIPs.begin(), m_dedicatedIPs.end(),
                        [](const DedicatedIP& ip) { return ip.owner.isPersonal(); });
}

// Both the access and the subscription must be inactive. Someone whose own subscription has ended
// but whose access is active, for example through a team, is not told of a lapse. Access that
// hasn't loaded yet gives nothing either.
std::optional<Subscription> AppModel::lapsedSubscription() const {
    if (m_access && !m_access->active && m_subscription && !m_subscription->isActive())
        return m_subscription;
    return std::nullopt;
}

std::optional<Location> AppModel::bestFreeLocation() const {
    if (!isFree())
        return std::nullopt;
    QList<Location> free;
    for (const Location& location : connectableLocations())
        if (location.freeTier)
            free.append(location);
    return Location::bestAvailable(free);
}

// An IP already switched to the shared fallback is not reported, since only the down and quota
// states count here. The answer is a copy, so it stays valid when the list is replaced.
std::optional<DedicatedIP> AppModel::troubledResidentialIP() const {
    if (!m_target || m_target->kind() != ConnectTarget::Kind::dedicatedIP)
        return std::nullopt;
    const DedicatedIP* ip = findIP(m_dedicatedIPs, m_target->dedicatedIPID().value_or(QString()));
    if (!ip || !ip->isResidential())
        return std::nullopt;
    if (ip->upstreamState == DedicatedIP::UpstreamState::down ||
        ip->upstreamState == DedicatedIP::UpstreamState::quotaExceeded)
        return *ip;
    return std::nullopt;
}

QString AppModel::ipLabel(const ConnectTarget& target) const {
    if (target.isSmart())
        return m_smartLocation->subtitle();
    if (target.kind() == ConnectTarget::Kind::dedicatedIP) {
        if (const DedicatedIP* ip = findIP(m_dedicatedIPs, target.dedicatedIPID().value_or(QString()))) {
            // Tested before the owner, so a team's residential IP gets the residential label and
            // not the team's name.
            if (ip->isResidential())
                return residentialLabel(*ip);
            if (ip->owner.kind == DedicatedIP::Owner::Kind::team)
                return QStringLiteral("Dedicated IP") + separator + ip->owner.name;
            return QStringLiteral("Your dedicated IP") + separator + QStringLiteral("Personal");
        }
    }
    // A shared location, or a dedicated IP that is gone: told by the location's capacity.
    const std::optional<Location> place = location(target.locationCode());
    if (place && place->capacity == Location::Capacity::starting)
        return QStringLiteral("Shared IP") + separator + QStringLiteral("starting, about a minute");
    if (place && place->capacity == Location::Capacity::onDemand)
        return QStringLiteral("Shared IP") + separator + QStringLiteral("starts when you connect");
    return QStringLiteral("Shared IP");
}

QCoro::Task<> AppModel::setSharedFallback(DedicatedIP ip, bool on) {
    QCoro::Task<DedicatedIP> call = on ? m_api->useSharedFallback(ip.id) : m_api->leaveSharedFallback(ip.id);
    const DedicatedIP updated = co_await guarded(this, std::move(call));
    // Looked up after the wait, because a refresh meanwhile may have replaced or reordered the
    // list. If the IP is gone by then, nothing changes.
    for (qsizetype i = 0; i < m_dedicatedIPs.size(); ++i)
        if (m_dedicatedIPs[i].id == updated.id) {
            changeInPlace(m_dedicatedIPs, &AppModel::dedicatedIPsChanged,
                          [&](QList<DedicatedIP>& ips) { ips[i] = updated; });
            break;
        }
}

// The reply to the lease isn't used: the new address reaches the list through the refresh.
QCoro::Task<> AppModel::leaseDedicatedIP(QString locationCode, bool residential) {
    co_await guarded(this, m_api->leaseDedicatedIp(std::move(locationCode), residential));
    co_await refresh();
}

QCoro::Task<> AppModel::leaseDedicatedIP(QString locationCode) {
    co_await guarded(this, m_api->leaseDedicatedIp(std::move(locationCode)));
    co_await refresh();
}

// The refresh also settles the target: if the tunnel is idle and the released IP can no longer be
// connected to, refresh() picks a fallback.
QCoro::Task<> AppModel::releaseDedicatedIP(DedicatedIP ip) {
    co_await guarded(this, m_api->releaseDedicatedIp(ip.id));
    co_await refresh();
}

QCoro::Task<> AppModel::updateDedicatedIPAccess(QString ipId, QList<QString> memberIds) {
    co_await guarded(this, m_api->updateDedicatedIpAccess(std::move(ipId), std::move(memberIds)));
    co_await refresh();
}

QCoro::Task<> AppModel::syncAppStoreTransaction(QString signedTransaction) {
    Subscription synced =
        co_await guarded(this, m_api->syncAppStoreTransaction(std::move(signedTransaction)));
    // Stored before the refresh, so the purchase counts at once and stays in place if the refresh
    // can't load the subscription.
    setSubscription(std::move(synced));
    co_await refresh();
}

// Like the overload above, with the purchase tied to one lease by its id.
QCoro::Task<> AppModel::syncAppStoreTransaction(QString signedTransaction, QString leaseId) {
    Subscription synced = co_await guarded(
        this, m_api->syncAppStoreTransaction(std::move(signedTransaction), std::move(leaseId)));
    setSubscription(std::move(synced));
    co_await refresh();
}

} // namespace corvane
