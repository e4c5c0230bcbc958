#include "Model/AppModel.h"

#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"

#include "Tasks/Launch.h"

namespace corvane {

std::optional<AppModel::ConnectBlocker> AppModel::connectBlocker() const {
    if (m_access) {
        if (m_access->freeTier && m_access->dataAllowance && m_access->dataAllowance->exhausted)
            return ConnectBlocker::allowanceUsed;
        if (m_access->freeTier && m_access->phoneRequired)
            return ConnectBlocker::phoneRequired;
        if (!m_access->active)
            return ConnectBlocker::noPlan;
    }
    if (m_deviceID) {
        if (!m_target) {
            if (!connectableLocations().isEmpty() || !m_dedicatedIPs.isEmpty())
                return ConnectBlocker::noTarget;
            return ConnectBlocker::noLocations;
        }
        if (isLocked(*m_target))
            return ConnectBlocker::locationNotIncluded;
        return std::nullopt;
    }
    if (m_devices.limit > 0 && m_devices.used >= m_devices.limit)
        return ConnectBlocker::deviceLimit;
    return ConnectBlocker::notRegistered;
}

void AppModel::connect() {
    // The extension is told to forget the secrets of a session on its way out: nothing connects it.
    if (leavingSession() || connectBlocker())
        return;
    if (!m_target || !m_deviceID)
        return;
    const ConnectTarget target = *m_target;
    const QString deviceID = *m_deviceID;

    ++m_tunnelGeneration;
    if (m_connectTask)
        m_connectTask->cancel();
    // A connect over a running or starting tunnel switches it; the system's reports meanwhile are
    // the model's own doing.
    m_restartingTunnel = connectionState().isActive();
    // Only a tunnel that carries traffic is worth keeping when the move fails.
    std::optional<SwitchOrigin> origin;
    if (connectionState().is<ConnectionState::Connected>() ||
        connectionState().is<ConnectionState::Reconnecting>())
        origin = SwitchOrigin{m_machine, m_selectedBefore.value_or(target), m_connectedLocationCode};
    m_selectedBefore.reset();
    setSwitchFailure(std::nullopt);
    if (m_exitCheckTask)
        m_exitCheckTask->cancel();
    setExitCheck(std::nullopt);
    if (m_restartingTunnel)
        setTunnelStatus(std::nullopt);
    handle(ConnectionEvent::connectRequested());
    m_preferences->remember(target);

    const ModelTask task;
    m_connectTask = task;
    launch(connectBody(target, deviceID, task, std::move(origin)), this);
}

std::optional<Location> AppModel::location(const QString& code) const {
    const LocationViews& views = locationViews();
    const auto found = views.shownByCode.constFind(code);
    if (found == views.shownByCode.constEnd())
        return std::nullopt;
    return views.shown.at(*found);
}

std::optional<Location> AppModel::location(const ConnectTarget& target) const {
    if (!target.isSmart())
        return location(target.locationCode());
    const auto& choice = m_smartLocation->lastChoice();
    if (!choice)
        return std::nullopt;
    // A refreshed list that dropped the chosen place still names it by the choice.
    if (std::optional<Location> current = location(choice->location.code))
        return current;
    return choice->location;
}

void AppModel::switchToFasterLocation() {
    if (!m_target || !m_target->isSmart())
        return;
    m_smartLocation->setNextChoice(m_smartLocation->fasterLocation());
    m_smartLocation->setFasterLocation(std::nullopt);
    if (m_smartLocation->nextChoice())
        connect();
}

} // namespace corvane
