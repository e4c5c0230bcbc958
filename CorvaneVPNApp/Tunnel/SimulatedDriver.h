#pragma once

// A tunnel driver without any tunnel, for previews: a pretend configuration in memory, a status
// made up from the time since the pretend start, and the "installed" flag in the program's own
// settings so that a preview can walk through installing, connecting and failing.

#include "Tunnel/TunnelDriver.h"

#include "Support/Clock.h"

#include <QObject>

namespace corvane::platform {
class Defaults;
}

namespace corvane {

class SimulatedDriver : public QObject, public TunnelDriver {
    Q_OBJECT
public:
    static inline const QString allowedKey = QStringLiteral("simulatedVPNAllowed");
    static inline const QString failsKey = QStringLiteral("simulatedTunnelFails");
    static constexpr std::chrono::milliseconds installDelay{1500};
    static constexpr std::chrono::milliseconds failureDelay{500};
    static constexpr quint64 receivedPerSecond = 5'200'000;
    static constexpr quint64 sentPerSecond = 400'000;

    // Reads "simulatedTunnelFails" from `settings` (the program's standard suite by default) once.
    explicit SimulatedDriver(platform::Defaults* settings = nullptr, Clock& clock = systemClock());

    QCoro::Task<void> install() override;
    QCoro::Task<bool> isInstalled() override;
    QCoro::Task<bool> isAwaitingApproval() override;
    QCoro::Task<void> activateExtension() override;
    QCoro::Task<void> start(DeviceConfig config, ConnectTarget target, TunnelOptions options,
                            TunnelSecrets secrets) override;
    QCoro::Task<void> send(DeviceConfig config) override;
    QCoro::Task<void> send(TunnelSecrets secrets) override;
    QCoro::Task<void> apply(TunnelOptions options, bool isActive, bool restart,
                            std::optional<TunnelSecrets> secrets) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<bool> startsKeepFailing() override;
    QCoro::Task<std::optional<FailureReason>> takeFreeStop() override;
    QCoro::Task<std::optional<TunnelStatus>> status() override;
    QCoro::Task<void> checkPlacement() override;
    QCoro::Task<bool> pauseProtection(QDateTime until) override;
    QCoro::Task<void> resumeProtection() override;
    QCoro::Task<void> setShowRecentBlocks(bool show) override;
    QCoro::Task<std::optional<SystemTunnelState>> systemState() override;
    QCoro::Task<std::optional<NeedConfigReason>> takeNeedConfigReason() override;
    QCoro::Task<void> forgetSecrets() override;

    bool failsToStart() const { return m_failsToStart; }

private:
    QCoro::Task<void> reportFailedStart();

    platform::Defaults& m_settings;
    Clock& m_clock;
    bool m_failsToStart;
    std::optional<DeviceConfig> m_config;
    std::optional<QDateTime> m_startedAt;
    std::optional<QDateTime> m_pausedUntil;
};

} // namespace corvane
