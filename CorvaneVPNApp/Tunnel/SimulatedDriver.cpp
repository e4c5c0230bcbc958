/*
 * Acts out the driver's calls with a clock, two stored flags and a few optional members. start()
 * keeps the configuration and the start time, status() derives its figures from them, and stop()
 * clears both. install() and the failure report sleep on the clock first, then go on only if the
 * driver still exists.
 */
#include "Tunnel/SimulatedDriver.h"

#include "Connection/TunnelDNS.h"

#include <Defaults/Defaults.h>
#include <Tasks/Launch.h>

#include <QCoroSignal>
#include <QPointer>

namespace corvane {

SimulatedDriver::SimulatedDriver(platform::Defaults* settings, Clock& clock)
    : m_settings(settings ? *settings : platform::Defaults::standard()), m_clock(clock),
      m_failsToStart(m_settings.boolean(failsKey)) {}

QCoro::Task<void> SimulatedDriver::install() {
    // The driver may be destroyed during the sleep, which would leave `this` dangling in the
    // coroutine frame. QPointer turns null instead, and the flag is then not written.
    QPointer<SimulatedDriver> self(this);
    co_await m_clock.sleep(installDelay);
    if (self)
        m_settings.set(true, allowedKey);
}

QCoro::Task<bool> SimulatedDriver::isInstalled() {
    co_return m_settings.boolean(allowedKey);
}

QCoro::Task<bool> SimulatedDriver::isAwaitingApproval() {
    co_return false;
}

QCoro::Task<void> SimulatedDriver::activateExtension() {
    co_return;
}

QCoro::Task<void> SimulatedDriver::start(DeviceConfig config, ConnectTarget, TunnelOptions, TunnelSecrets) {
    // The failure isn't thrown from here: start() ends normally without storing the configuration,
    // and the news comes later through the onStartFailed callback.
    if (m_failsToStart) {
        launch(reportFailedStart());
        co_return;
    }
    m_config = std::move(config);
    m_startedAt = m_clock.now();
}

QCoro::Task<void> SimulatedDriver::reportFailedStart() {
    QPointer<SimulatedDriver> self(this);
    co_await m_clock.sleep(failureDelay);
    // `self` has to be tested first, because onStartFailed() reads a member of the driver. The
    // null exception pointer stands for "no disconnect error".
    if (self && onStartFailed())
        onStartFailed()(std::exception_ptr());
}

QCoro::Task<void> SimulatedDriver::send(DeviceConfig config) {
    m_config = std::move(config);
    co_return;
}

QCoro::Task<void> SimulatedDriver::send(TunnelSecrets) {
    co_return;
}

QCoro::Task<void> SimulatedDriver::apply(TunnelOptions, bool, bool, std::optional<TunnelSecrets>) {
    co_return;
}

QCoro::Task<void> SimulatedDriver::stop() {
    m_config.reset();
    m_startedAt.reset();
    co_return;
}

QCoro::Task<bool> SimulatedDriver::startsKeepFailing() {
    co_return false;
}

QCoro::Task<std::optional<FailureReason>> SimulatedDriver::takeFreeStop() {
    co_return std::nullopt;
}

QCoro::Task<std::optional<TunnelStatus>> SimulatedDriver::status() {
    if (!m_config || !m_startedAt)
        co_return TunnelStatus{};
    const QDateTime now = m_clock.now();
    // Whole seconds, rounded down: 2500 ms gives 2, so 10,400,000 bytes received and 800,000 sent.
    // If the clock was set back, the maximum keeps the count at 0, as a negative number would wrap
    // to a huge one in the quint64 casts below.
    const qint64 elapsed = std::max<qint64>(0, m_startedAt->msecsTo(now) / 1000);
    // No timer ends a pause; the first status() call at or after its end clears it, before the DNS
    // servers and pausedUntil are filled in.
    if (m_pausedUntil && *m_pausedUntil <= now)
        m_pausedUntil.reset();
    const auto peer = m_config->primaryPeer();
    TunnelStatus status;
    status.state = ConnectionState::Connected{*m_startedAt};
    status.nodeID = peer ? std::optional(peer->nodeID) : std::nullopt;
    status.endpoint = peer ? std::optional(peer->endpoint) : std::nullopt;
    status.exitIP = m_config->exitIP;
    status.bytesReceived = quint64(elapsed) * receivedPerSecond;
    status.bytesSent = quint64(elapsed) * sentPerSecond;
    status.lastHandshake = now;
    status.protection = m_config->protection;
    status.dns = TunnelDNS::servers(m_config->dns, m_config->pauseDNS, m_pausedUntil, now);
    status.pausedUntil = m_pausedUntil;
    status.canPause = m_config->pauseDNS.has_value();
    co_return status;
}

QCoro::Task<void> SimulatedDriver::checkPlacement() {
    co_return;
}

QCoro::Task<bool> SimulatedDriver::pauseProtection(QDateTime until) {
    // The same condition as canPause in status(): a configuration without pauseDNS refuses the
    // pause.
    if (!m_config || !m_config->pauseDNS)
        co_return false;
    m_pausedUntil = until;
    co_return true;
}

QCoro::Task<void> SimulatedDriver::resumeProtection() {
    m_pausedUntil.reset();
    co_return;
}

QCoro::Task<void> SimulatedDriver::setShowRecentBlocks(bool) {
    co_return;
}

QCoro::Task<std::optional<SystemTunnelState>> SimulatedDriver::systemState() {
    if (!m_settings.boolean(allowedKey))
        co_return std::nullopt;
    co_return SystemTunnelState{m_config ? SystemTunnelState::Status::on : SystemTunnelState::Status::off,
                                false};
}

QCoro::Task<std::optional<NeedConfigReason>> SimulatedDriver::takeNeedConfigReason() {
    co_return std::nullopt;
}

QCoro::Task<void> SimulatedDriver::forgetSecrets() {
    co_return;
}

} // namespace corvane
