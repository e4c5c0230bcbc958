#pragma once

// The one way the application model reaches the tunnel: install, start or switch, stop, provider
// messages, the system's view of the configuration and the hand-offs the extension leaves in the
// app group. Every member runs on the main thread and calls its callbacks there.

#include "Preferences/ConnectTarget.h"
#include "Tunnel/SystemTunnelState.h"
#include "Tunnel/TunnelOptions.h"

#include "Models/DeviceConfig.h"
#include "Problems/FailureReason.h"
#include "Tunnel/SharedNames.h"
#include "Tunnel/TunnelSecrets.h"
#include "Tunnel/TunnelStatus.h"

#include <QCoroTask>
#include <QDateTime>

#include <exception>
#include <functional>
#include <optional>

namespace corvane {

class TunnelDriver {
public:
    using Callback = std::function<void()>;
    // The system's last disconnect error, or none.
    using StartFailedCallback = std::function<void(std::exception_ptr)>;

    virtual ~TunnelDriver() = default;

    // Throws the activation's error or TunnelDriverError::vpnPermissionDenied.
    virtual QCoro::Task<void> install() = 0;
    virtual QCoro::Task<bool> isInstalled() = 0;

    const Callback& onNeedsApproval() const { return m_onNeedsApproval; }
    virtual void setOnNeedsApproval(Callback callback) { m_onNeedsApproval = std::move(callback); }
    virtual QCoro::Task<bool> isAwaitingApproval() = 0;
    virtual QCoro::Task<void> activateExtension() = 0;

    // Writes the configuration for the place, then switches the running tunnel or starts it.
    virtual QCoro::Task<void> start(DeviceConfig config, ConnectTarget target, TunnelOptions options,
                                    TunnelSecrets secrets) = 0;
    // Throws the messaging error.
    virtual QCoro::Task<void> send(DeviceConfig config) = 0;
    virtual QCoro::Task<void> send(TunnelSecrets secrets) = 0;
    // `isActive`: the application's connection is connecting, connected or reconnecting.
    // `restart`: a setting changed that takes effect only after a restart.
    virtual QCoro::Task<void> apply(TunnelOptions options, bool isActive, bool restart,
                                    std::optional<TunnelSecrets> secrets) = 0;

    const StartFailedCallback& onStartFailed() const { return m_onStartFailed; }
    void setOnStartFailed(StartFailedCallback callback) { m_onStartFailed = std::move(callback); }

    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<bool> startsKeepFailing() = 0;
    virtual QCoro::Task<std::optional<FailureReason>> takeFreeStop() = 0;
    virtual QCoro::Task<std::optional<TunnelStatus>> status() = 0;
    virtual QCoro::Task<void> checkPlacement() = 0;
    // True when the tunnel answered.
    virtual QCoro::Task<bool> pauseProtection(QDateTime until) = 0;
    virtual QCoro::Task<void> resumeProtection() = 0;
    virtual QCoro::Task<void> setShowRecentBlocks(bool show) = 0;
    // Absent when no configuration of the extension exists.
    virtual QCoro::Task<std::optional<SystemTunnelState>> systemState() = 0;

    const Callback& onSystemStateChange() const { return m_onSystemStateChange; }
    void setOnSystemStateChange(Callback callback) { m_onSystemStateChange = std::move(callback); }

    virtual QCoro::Task<std::optional<NeedConfigReason>> takeNeedConfigReason() = 0;

    const Callback& onConfigRequested() const { return m_onConfigRequested; }
    void setOnConfigRequested(Callback callback) { m_onConfigRequested = std::move(callback); }

    virtual QCoro::Task<void> forgetSecrets() = 0;

private:
    Callback m_onNeedsApproval;
    StartFailedCallback m_onStartFailed;
    Callback m_onSystemStateChange;
    Callback m_onConfigRequested;
};

} // namespace corvane
