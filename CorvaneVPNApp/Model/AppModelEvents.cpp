/*
 * Turns connection events, the system's view of the tunnel and settings changes into the state the
 * model shows and the commands the tunnel gets. handle() runs an event through the state machine
 * and acts on a changed state: it stops a failed tunnel and posts notices. The sync and
 * config-request paths question the driver and then answer through handle() or connect(), dropping
 * the answer if the session ended meanwhile. Stops and settings pushes share m_tunnelCommands with
 * the starts, and its pending count, with m_restartingTunnel, shows when a system report may
 * merely reflect the model's own work.
 */
#include "Model/AppModel.h"

#include "Model/FailureLog.h"

#include "Notifications/NotificationsModel.h"
#include "Preferences/Preferences.h"
#include "Tunnel/TunnelDriver.h"

#include "Secrets/SecretStore.h"
#include "Tasks/Launch.h"
#include "Tunnel/TunnelSecrets.h"
#include "UserNotifications/UserNotificationCenter.h"

namespace corvane {

namespace {

// A coroutine copies its parameters into its frame but not the captures of a lambda that calls it.
// Taking the pointer by value therefore keeps the driver alive until the stop ends.
QCoro::Task<> stopping(std::shared_ptr<TunnelDriver> tunnel) {
    co_await tunnel->stop();
}

// A failed apply changes nothing the model shows; the driver logs it.
QCoro::Task<> applying(std::shared_ptr<TunnelDriver> tunnel, TunnelOptions options, bool isActive,
                       bool restart, std::shared_ptr<SecretStore> store, SessionTicket session) {
    std::optional<TunnelSecrets> secrets;
    try {
        secrets = co_await readTunnelSecrets(std::move(store));
    } catch (...) {
        // An unreadable store hands no secrets; the options still go.
        noteFailure(QStringLiteral("device secrets for the tunnel options"));
    }
    // A way out that began meanwhile has told the extension to forget them: the options go alone.
    if (!session.isCurrent())
        secrets.reset();
    try {
        co_await tunnel->apply(std::move(options), isActive, restart, std::move(secrets));
    } catch (...) {
        noteFailure(QStringLiteral("tunnel options"));
    }
}

} // namespace

bool AppModel::keepsTunnelUp(const ConnectionState& from, FailureReason reason) const {
    // With the kill switch on, a tunnel that was up stays up through a lost network or missed
    // handshakes, although the failure shows: traffic waits instead of leaking.
    return m_preferences->killSwitch() &&
           (from.is<ConnectionState::Connected>() || from.is<ConnectionState::Reconnecting>()) &&
           (reason == FailureReason::handshakeTimeout || reason == FailureReason::noNetwork);
}

// Nobody waits for this stop. Callers raise the generation first if a start may still be queued
// ahead of it.
void AppModel::enqueueStop() {
    m_tunnelCommands.enqueue([tunnel = m_tunnel] { return stopping(tunnel); });
}

// Copies the state before and after the event, because the machine is changed in place and the
// steps below compare the two. An event that leaves the state equal, as a tick may, has no further
// effect here.
void AppModel::handle(const ConnectionEvent& event) {
    const ConnectionState previous = m_machine.state();
    // The setting is copied in for the event alone: what the machine announces is its state.
    m_machine.holdsWhileReconnecting = m_preferences->killSwitch();
    ConnectionState next;
    changeInPlace(m_machine, &AppModel::machineChanged,
                  [&](ConnectionMachine& machine) { next = machine.handle(event, m_clock->now()); });
    if (next == previous)
        return;

    if (const auto* failed = next.as<ConnectionState::Failed>()) {
        m_restartingTunnel = false;
        // A failure out of an inactive state has no tunnel to take down, and keepsTunnelUp exempts
        // the kill switch cases.
        if (previous.isActive() && !keepsTunnelUp(previous, failed->reason)) {
            if (m_connectTask)
                m_connectTask->cancel();
            setTunnelStatus(std::nullopt);
            // Raised before the stop is queued, so a start still waiting ahead of it is refused by
            // startQueued instead of bringing the tunnel up for a moment.
            ++m_tunnelGeneration;
            enqueueStop();
        }
    }

    std::optional<QString> place;
    if (m_target) {
        const std::optional<Location> found = location(*m_target);
        place = found ? found->displayName() : title(*m_target);
    }
    if (m_preferences->notifications())
        if (const std::optional<ConnectionNotifier::Message> notice =
                m_notifier.message(previous, next, place)) {
            askNotificationPermission();
            m_notifier.post(*notice);
        }

    // Asks on a new connection while the person has not decided yet, independently of the
    // notifications preference tested above.
    if (next.is<ConnectionState::Connected>() &&
        m_notifications->permission() == platform::AuthorizationStatus::notDetermined)
        launch(m_notifications->requestPermission(), this);
}

// Brings the model in line with a tunnel that the system started or stopped by itself. It handles
// three cases in turn: the tunnel is gone, it is off but due to return, or it runs while the model
// shows Disconnected.
QCoro::Task<> AppModel::syncWithSystemTunnel() {
    const auto quiet = [this] { return m_tunnelCommands.pending() == 0 && !m_restartingTunnel; };
    if (m_phase != Phase::ready && m_phase != Phase::needsPermission)
        co_return;
    if (!quiet())
        co_return;
    // A session that ended while the system answered shows nothing of its tunnel.
    const SessionTicket session = sessionTicket();
    const std::optional<SystemTunnelState> system = co_await m_tunnel->systemState();
    if (!session.isCurrent())
        co_return;
    const ConnectionState& state = connectionState();
    const bool up = state.is<ConnectionState::Connected>() || state.is<ConnectionState::Reconnecting>();
    if (!system) {
        if (up)
            handle(ConnectionEvent::stoppedElsewhere());
        co_return;
    }
    // A report read before the model began its own tunnel work is dropped.
    if (!quiet())
        co_return;
    const bool off = system->status == SystemTunnelState::Status::off;
    // With on-demand set, the system can bring the tunnel back, so this counts as missed
    // handshakes and not as a stop. A model already Reconnecting matches neither this case nor the
    // next and stays as it is.
    if (state.is<ConnectionState::Connected>() && off && system->onDemand) {
        handle(ConnectionEvent::handshakesMissed());
        co_return;
    }
    // Off without on-demand means someone stopped it elsewhere. The config, status and exit check
    // describe that tunnel, so they are cleared before the event announces the new state.
    if (up && off && !system->onDemand) {
        m_log.notice("tunnel stopped outside the app");
        m_requestedConfig.reset();
        setTunnelStatus(std::nullopt);
        setExitCheck(std::nullopt);
        handle(ConnectionEvent::stoppedElsewhere());
        co_return;
    }
    const bool running = system->status == SystemTunnelState::Status::starting ||
                         system->status == SystemTunnelState::Status::on;
    // From here on the tunnel is one the model doesn't know of, for example one still running when
    // the app was opened.
    if (!state.is<ConnectionState::Disconnected>() || !running)
        co_return;

    const std::optional<TunnelStatus> status = co_await m_tunnel->status();
    // A connect may have begun during the second wait; its state or its queued command then wins
    // over the tunnel found.
    if (!session.isCurrent() || !connectionState().is<ConnectionState::Disconnected>() ||
        m_tunnelCommands.pending() != 0)
        co_return;
    ConnectionState shown;
    // Without a status from the extension the system's word decides: starting shows as connecting,
    // and on shows as connected from this moment, since the real start time isn't known.
    if (!status) {
        shown = system->status == SystemTunnelState::Status::starting
                    ? ConnectionState::connecting()
                    : ConnectionState::connected(m_clock->now());
    } else if (status->state.is<ConnectionState::Connecting>()) {
        shown = ConnectionState::connecting();
    } else if (status->state.is<ConnectionState::Connected>() ||
               status->state.is<ConnectionState::Reconnecting>()) {
        shown = status->state;
    } else {
        // The extension reports neither a connection nor an attempt at one, so there is nothing to
        // show.
        co_return;
    }
    m_log.notice("tunnel found running; showing it");
    // Set before the event, so that whoever reacts to the new state finds the matching status.
    setTunnelStatus(status);
    handle(ConnectionEvent::tunnelFound(shown));
}

// Answers an extension that needs a new config by renewing the token and connecting again. The
// session is compared after every wait, and connect() repeats the blocker test for itself.
QCoro::Task<> AppModel::handleConfigRequest() {
    // The tunnel stays down for a session that ended, or is ending, while this waits.
    const SessionTicket session = sessionTicket();
    const std::optional<NeedConfigReason> reason = co_await m_tunnel->takeNeedConfigReason();
    if (!session.isCurrent() || !reason)
        co_return;
    if (m_phase != Phase::ready || !m_deviceID)
        co_return;
    m_log.notice("extension asked for a config: %1", {platform::publicValue(rawValue(*reason))});
    co_await refreshConfigToken(true);
    if (!session.isCurrent())
        co_return;
    const std::optional<SystemTunnelState> system = co_await m_tunnel->systemState();
    if (!session.isCurrent())
        co_return;
    // On-demand counts as up even while the tunnel is off. If the system is down without it and
    // the model is inactive too, the request is left alone, so that nobody who disconnected is
    // connected again.
    const bool systemUp =
        system && (system->onDemand || system->status == SystemTunnelState::Status::starting ||
                   system->status == SystemTunnelState::Status::on);
    if ((systemUp || connectionState().isActive()) && !connectBlocker())
        connect();
}

QCoro::Task<> AppModel::checkPlacement() {
    co_await m_tunnel->checkPlacement();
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

// Empty both before registration and when the registered ID is missing from the loaded list.
std::optional<Device> AppModel::thisDevice() const {
    if (!m_deviceID)
        return std::nullopt;
    for (const Device& device : m_devices.devices)
        if (device.id == *m_deviceID)
            return device;
    return std::nullopt;
}

// Replaces the entry with the same ID; a device not in the list is not added.
void AppModel::deviceUpdated(const Device& device) {
    changeInPlace(m_devices, &AppModel::devicesChanged, [&device](DeviceList& list) {
        for (Device& entry : list.devices)
            if (entry.id == device.id)
                entry = device;
    });
}

void AppModel::tunnelOptionsChanged() {
    pushSettings(false);
}

// The baseline for settingsChanged is recorded when the push is queued, not when the driver has
// applied it. Whether the tunnel is active is likewise captured now, not in the command's turn.
void AppModel::pushSettings(bool restart) {
    m_sentSettings = m_preferences->connectionSettings();
    const bool active = connectionState().isActive();
    // The secrets are read in the command's turn, on the keychain worker.
    m_tunnelCommands.enqueue(
        [tunnel = m_tunnel, options = tunnelOptions(), active, restart, store = m_secrets,
         session = sessionTicket()] { return applying(tunnel, options, active, restart, store, session); });
}

// Does nothing until a first push has set a baseline. Afterwards a changed DNS setting pushes with
// a restart, while a change to the trusted networks alone pushes without one.
void AppModel::settingsChanged() {
    const ConnectionSettings now = m_preferences->connectionSettings();
    if (!m_sentSettings)
        return;
    // Refers into m_sentSettings, which pushSettings overwrites, so the comparisons have to be
    // finished before that call.
    const ConnectionSettings& sent = *m_sentSettings;
    const bool restart = now.killSwitch != sent.killSwitch ||
                         now.allowLocalNetwork != sent.allowLocalNetwork ||
                         now.useCorvaneDNS != sent.useCorvaneDNS;
    if (restart || now.autoConnect != sent.autoConnect || now.trustedNetworks != sent.trustedNetworks)
        pushSettings(restart);
}

} // namespace corvane
