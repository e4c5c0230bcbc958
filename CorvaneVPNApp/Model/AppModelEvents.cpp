#include "Model/AppModel.h"

#include "Preferences/Preferences.h"
#include "Tunnel/TunnelDriver.h"

namespace corvane {

namespace {

// With the kill switch on, a tunnel that was up stays up through a lost network or missed
// handshakes, although the failure shows: traffic waits instead of leaking.
bool keepsTunnelUp(bool killSwitch, const ConnectionState& from, FailureReason reason) {
    return killSwitch &&
           (from.is<ConnectionState::Connected>() || from.is<ConnectionState::Reconnecting>()) &&
           (reason == FailureReason::handshakeTimeout || reason == FailureReason::noNetwork);
}

} // namespace

void AppModel::handle(const ConnectionEvent& event) {
    const ConnectionState previous = m_machine.state();
    changeInPlace(m_machine, &AppModel::machineChanged, [this](ConnectionMachine& machine) {
        machine.holdsWhileReconnecting = m_preferences->killSwitch();
    });
    ConnectionState next;
    changeInPlace(m_machine, &AppModel::machineChanged,
                  [&](ConnectionMachine& machine) { next = machine.handle(event, m_clock->now()); });
    if (next == previous)
        return;

    if (const auto* failed = next.as<ConnectionState::Failed>()) {
        m_restartingTunnel = false;
        if (previous.isActive() && !keepsTunnelUp(m_preferences->killSwitch(), previous, failed->reason)) {
            if (m_connectTask)
                m_connectTask->cancel();
            setTunnelStatus(std::nullopt);
            ++m_tunnelGeneration;
            m_tunnelCommands.enqueue([tunnel = m_tunnel] { return tunnel->stop(); });
        }
    }
    // Connection notices and the first permission request come with the connection-events work.
}

ProtectionModel::Context AppModel::protectionContext() const {
    return ProtectionModel::Context{
        .deviceID = m_deviceID,
        .device = thisDevice(),
        .status = m_tunnelStatus,
        .connected = connectionState().is<ConnectionState::Connected>(),
        .isFree = isFree(),
        .access = m_access,
        .subscription = m_subscription,
    };
}

std::optional<Device> AppModel::thisDevice() const {
    if (!m_deviceID)
        return std::nullopt;
    for (const Device& device : m_devices.devices)
        if (device.id == *m_deviceID)
            return device;
    return std::nullopt;
}

QCoro::Task<> AppModel::checkPlacement() {
    co_await m_tunnel->checkPlacement();
}

// ---- to be built with the connection-events work; until then they leave everything as it is ----

QCoro::Task<> AppModel::syncWithSystemTunnel() {
    co_return;
}

QCoro::Task<> AppModel::handleConfigRequest() {
    co_return;
}

// Comes with the status-polling work.
QCoro::Task<> AppModel::pollStatus() {
    co_return;
}

void AppModel::deviceUpdated(const Device&) {}

void AppModel::tunnelOptionsChanged() {}

void AppModel::settingsChanged() {}

} // namespace corvane
