/*
 * Answers which targets the current access and server lists allow, picks a default target, and
 * shuts a connection down after a failure. The lock checks look only at the plan, not at whether a
 * server is up, while the fallback also weighs availability. Those queries leave the model's state
 * alone; endWithFailure changes it, then stops the tunnel and refreshes.
 */
#include "Model/AppModel.h"

#include "Model/FailureLog.h"

#include "Model/TunnelCommandTimedOut.h"
#include "Preferences/Preferences.h"
#include "Tunnel/TunnelDriver.h"

#include <QPointer>

#include <algorithm>

namespace corvane {

bool AppModel::accessActive() const {
    // A missing access record counts as active; only a present one with its flag unset gives
    // false.
    return !m_access || m_access->active;
}

bool AppModel::isLocked(const ConnectTarget& target) const {
    if (!isFree())
        return false;
    switch (target.kind()) {
    case ConnectTarget::Kind::dedicatedIP:
        return true;
    case ConnectTarget::Kind::smart:
        return false;
    case ConnectTarget::Kind::location:
        break;
    }
    // A code with no matching location counts as unlocked, so false here does not mean the target
    // can be reached.
    const std::optional<Location> found = location(target.locationCode());
    return found && isLocked(*found);
}

bool AppModel::isLocked(const Location& location) const {
    return isFree() && !location.freeTier;
}

bool AppModel::canConnect(const ConnectTarget& target) const {
    switch (target.kind()) {
    case ConnectTarget::Kind::smart:
        return !connectableLocations().isEmpty();
    case ConnectTarget::Kind::dedicatedIP: {
        const QString id = target.dedicatedIPID().value_or(QString());
        return std::any_of(m_dedicatedIPs.begin(), m_dedicatedIPs.end(),
                           [&id](const DedicatedIP& ip) { return ip.id == id && ip.isConnectable(); });
    }
    case ConnectTarget::Kind::location:
        break;
    }
    const ConnectableLocations connectable = connectableLocations();
    const QString code = target.locationCode();
    return std::any_of(connectable.begin(), connectable.end(),
                       [&code](const Location& location) { return location.code == code; });
}

std::optional<ConnectTarget> AppModel::fallbackTarget() const {
    const QList<Location> shown = locations();
    // A free account gets a location or nothing; it never falls through to the dedicated IPs,
    // which isLocked reports as locked for it.
    if (isFree()) {
        for (const Location& location : shown)
            if (location.freeTier && location.isAvailable())
                return ConnectTarget::location(location.code);
        return std::nullopt;
    }
    QList<DedicatedIP> connectable;
    for (const DedicatedIP& ip : m_dedicatedIPs)
        if (ip.isConnectable())
            connectable.append(ip);
    std::optional<DedicatedIP> chosen;
    // List order decides between several pins, since the set is only tested for membership: with
    // A, B and C connectable and B and C pinned, B is chosen; with no pins it is A.
    const QSet<QString>& pinned = m_preferences->pinnedDedicatedIPs();
    for (const DedicatedIP& ip : connectable)
        if (pinned.contains(ip.id)) {
            chosen = ip;
            break;
        }
    if (!chosen && !connectable.isEmpty())
        chosen = connectable.first();
    if (chosen)
        return ConnectTarget::dedicatedIP(chosen->id, chosen->locationCode);
    for (const Location& location : shown)
        if (location.isAvailable())
            return ConnectTarget::location(location.code);
    return std::nullopt;
}

ConnectableLocations AppModel::connectableLocations() const {
    return locationViews().connectable;
}

QCoro::Task<> AppModel::endWithFailure(FailureReason reason) {
    if (m_connectTask)
        m_connectTask->cancel();
    // The request is dropped and the failure reported before the stop is awaited, so neither
    // depends on how long the tunnel takes.
    m_requestedConfig.reset();
    setTunnelStatus(std::nullopt);
    handle(ConnectionEvent::failed(reason));
    ++m_tunnelGeneration;

    const QPointer<AppModel> alive(this);
    const CommandHandle stopped = m_tunnelCommands.enqueue([tunnel = m_tunnel] { return tunnel->stop(); });
    try {
        co_await stopped;
    } catch (const TunnelCommandTimedOut&) {
        // The queue gave up on the stop; the refresh still shows the service's view.
        noteFailure(QStringLiteral("tunnel stop after the refusal"));
    }
    // The model can be destroyed during the await, and refresh needs a live one.
    if (!alive)
        co_return;
    co_await refresh();
}

} // namespace corvane
