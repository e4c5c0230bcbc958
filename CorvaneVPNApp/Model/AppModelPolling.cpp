/*
 * Keeps the model in step with a running tunnel. A poll feeds the clock to the state machine,
 * reads the tunnel's status and turns a difference between the two into an event. The same status
 * drives the simulated usage report and the resend of the configuration when the exit is wrong. A
 * first handshake starts the exit check, which runs beside the polls until an answer fits, its
 * attempts run out or its target, task or connection is gone. State is read again after the waits,
 * because a disconnect or another connect can come in between.
 */
#include "Model/AppModel.h"

#include "Model/FailureLog.h"

#include "Tunnel/SimulatedDriver.h"
#include "Tunnel/TunnelDriver.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Tasks/Launch.h"

#include <QPointer>
#include <QUuid>

namespace corvane {

namespace {

constexpr qint64 correctionSpacingSeconds = 10;
constexpr qint64 simulatedReportSpacingSeconds = 10;
// Attempts count from zero, so 2 allows three answers (0, 1 and 2) with two pauses of three
// seconds between them.
constexpr int exitCheckLastAttempt = 2;
constexpr std::chrono::seconds exitCheckPause{3};

// The answer and any error of a resend change nothing here: the next polls show where the
// tunnel went. A way out begun before its turn has ended the session the configuration is for.
QCoro::Task<> resending(std::shared_ptr<TunnelDriver> tunnel, DeviceConfig config, SessionTicket session) {
    // Queued work can start well after it was asked for, so the ticket taken at the enqueue is
    // tested here, before anything is sent.
    if (!session.isCurrent())
        co_return;
    try {
        co_await tunnel->send(std::move(config));
    } catch (...) {
        noteFailure(QStringLiteral("configuration resend"));
    }
}

bool isDown(const ConnectionState& state) {
    return state.is<ConnectionState::Failed>() || state.is<ConnectionState::Disconnected>();
}

} // namespace

QCoro::Task<> AppModel::pollStatus() {
    const QPointer<AppModel> self(this);
    handle(ConnectionEvent::tick(m_clock->now()));
    const std::optional<FailureReason> stop = co_await m_tunnel->takeFreeStop();
    if (!self)
        co_return;
    // A stop the tunnel reports is ended first; isDown below then decides from the resulting state
    // whether this poll goes on to read a status.
    if (stop) {
        co_await endWithFailure(*stop);
        if (!self)
            co_return;
    }
    if (isDown(connectionState()) || m_restartingTunnel)
        co_return;
    const std::optional<TunnelStatus> status = co_await m_tunnel->status();
    // A status read while a connect switches the tunnel is the old tunnel's.
    if (!self || !status || m_restartingTunnel)
        co_return;
    setTunnelStatus(status);
    co_await reportSimulatedUsage(*status);
    if (!self)
        co_return;
    correctExit(*status);

    // Taken only after the waits above: the usage report may have called disconnect(), and an
    // older reading would raise events for a connection that is over.
    const ConnectionState& machine = connectionState();
    const ConnectionState& reported = status->state;
    if (reported.is<ConnectionState::Reconnecting>() && machine.is<ConnectionState::Connected>()) {
        handle(ConnectionEvent::handshakesMissed());
    } else if (const auto* failed = reported.as<ConnectionState::Failed>()) {
        handle(ConnectionEvent::failed(failed->reason));
    } else if (const auto* connected = reported.as<ConnectionState::Connected>();
               connected &&
               (machine.is<ConnectionState::Connecting>() || machine.is<ConnectionState::Reconnecting>())) {
        // The start time is the tunnel's own, not the time of this poll, which can be later.
        handle(ConnectionEvent::firstHandshake(connected->since));
        startExitCheck();
    }
}

void AppModel::correctExit(const TunnelStatus& status) {
    if (!m_requestedConfig || !status.exitIP || *status.exitIP == m_requestedConfig->exitIP)
        return;
    const QDateTime now = m_clock->now();
    // With a correction at second 0, a poll at second 7 leaves the tunnel alone and one at second
    // 10 may send again. This gives a resend time to show in the status.
    if (m_lastCorrection.secsTo(now) < correctionSpacingSeconds)
        return;
    m_lastCorrection = now;
    m_log.notice("tunnel is on another exit than the one chosen; sending the config again");
    setExitCheck(std::nullopt);
    // The lambda holds copies and hands them to a free coroutine by value, so they live in that
    // coroutine's frame even after the lambda is destroyed. A coroutine lambda would lose its
    // captures there.
    m_tunnelCommands.enqueue([tunnel = m_tunnel, config = *m_requestedConfig, session = sessionTicket()] {
        return resending(tunnel, config, session);
    });
}

void AppModel::startExitCheck() {
    // Cancelling has to come before the replacement: the member is the only handle to the running
    // check kept here, and two checks would both write the answer.
    if (m_exitCheckTask)
        m_exitCheckTask->cancel();
    m_exitCheckTask = ModelTask();
    launch(runExitCheck(m_target, *m_exitCheckTask), this);
}

// For a dedicated target still in the list, only its own address fits. An id no longer listed
// falls through to the general rule. If the account owns A and B, target A with answer B fails, a
// shared target with answer B fails too, and answer C passes. With no dedicated IPs, every answer
// passes.
bool AppModel::exitMatches(const std::optional<ConnectTarget>& target, const QString& ip) const {
    if (target && target->dedicatedIPID())
        for (const DedicatedIP& dedicated : m_dedicatedIPs)
            if (dedicated.id == *target->dedicatedIPID())
                return dedicated.address == ip;
    // Anywhere else, the exit must not be one of the account's own addresses.
    return std::none_of(m_dedicatedIPs.begin(), m_dedicatedIPs.end(),
                        [&ip](const DedicatedIP& dedicated) { return dedicated.address == ip; });
}

QCoro::Task<> AppModel::runExitCheck(std::optional<ConnectTarget> target, ModelTask task) {
    const QPointer<AppModel> self(this);
    for (int attempt = 0;; ++attempt) {
        if (task.isCancelled())
            co_return;
        ExitIP answer;
        try {
            answer = co_await m_api->getExitIp();
        } catch (...) {
            co_return;
        }
        // The target is compared with the copy taken at the start, so an answer for an earlier
        // choice is dropped instead of being judged against the new one.
        if (!self || task.isCancelled() || m_target != target || isDown(connectionState()))
            co_return;
        // Stored before it is compared, so an answer that doesn't fit is kept as well.
        setExitCheck(answer);
        if (exitMatches(target, answer.ip))
            co_return;
        m_log.notice("exit check doesn't match the place chosen yet (attempt %1)",
                     {platform::publicValue(QString::number(attempt + 1))});
        if (attempt == exitCheckLastAttempt)
            co_return;
        co_await m_clock->sleep(exitCheckPause, this);
        if (!self)
            co_return;
    }
}

QCoro::Task<> AppModel::reportSimulatedUsage(TunnelStatus status) {
    const auto* connected = status.state.as<ConnectionState::Connected>();
    if (!dynamic_cast<SimulatedDriver*>(m_tunnel.get()) || !m_access || !m_access->freeTier || !m_deviceID ||
        !connected)
        co_return;
    const QDateTime now = m_clock->now();
    if (m_lastSimulatedReport.secsTo(now) < simulatedReportSpacingSeconds)
        co_return;
    // Noted before the request, so a failed report also waits out the spacing instead of being
    // repeated at the next poll.
    m_lastSimulatedReport = now;
    // One id lasts for one connection, told by its start time: later reports reuse it, and a new
    // start time makes a new id. The bytes sent with it are the status totals, not the growth
    // since the last report.
    if (!m_simulatedConnection || m_simulatedConnection->since != connected->since)
        m_simulatedConnection =
            SimulatedConnection{connected->since, QUuid::createUuid().toString(QUuid::WithoutBraces)};

    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    try {
        co_await m_api->reportSimulatedUsage(*m_deviceID, m_simulatedConnection->id,
                                             status.bytesReceived + status.bytesSent);
    } catch (...) {
        noteFailure(QStringLiteral("simulated usage report"));
    }
    if (!self)
        co_return;
    try {
        Access access = co_await m_api->getAccess();
        if (!session.isCurrent())
            co_return;
        setAccess(std::move(access));
    } catch (...) {
        co_return;
    }
    if (m_access && m_access->dataAllowance && m_access->dataAllowance->exhausted)
        disconnect();
}

} // namespace corvane
