#pragma once

// The production tunnel driver: keeps the one saved configuration of the tunnel extension in the
// VPN preferences, starts, switches and stops the tunnel through its connection, and exchanges
// provider messages with the running extension.

#include "Tunnel/ExtensionActivation.h"
#include "Tunnel/TunnelDriver.h"

#include "Support/Clock.h"
#include "Tunnel/ProviderMessage.h"

#include <Log/Logger.h>
#include <TunnelProvider/VPNConnection.h>
#include <TunnelProvider/VPNPreferences.h>

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

namespace corvane::platform {
class Defaults;
}

namespace corvane {

class ProviderManagerDriver : public QObject, public TunnelDriver {
    Q_OBJECT
public:
    static inline const QString serverAddressPlaceholder = QStringLiteral("CorvaneVPN");
    static inline const QString configurationName = QStringLiteral("CorvaneVPN");
    static constexpr std::chrono::milliseconds pollStep{200};
    static constexpr int pollCount = 50;

    // `activation` may be null and, when given, must outlive the driver.
    ProviderManagerDriver(QString extensionID, const QString& logSubsystem, ExtensionActivation* activation,
                          platform::VPNPreferences preferences = platform::VPNPreferences(),
                          Clock& clock = systemClock());
    ~ProviderManagerDriver() override;

    QCoro::Task<void> install() override;
    QCoro::Task<bool> isInstalled() override;
    void setOnNeedsApproval(Callback callback) override;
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

    // Our saved configuration (served from the cache until a configuration change), or none.
    // Throws the preferences' error.
    std::shared_ptr<platform::TunnelProviderManager> loadManager();
    // The configuration about to be saved again, read anew: null when another program removed it
    // meanwhile (it says nothing), so that a save never brings back a VPN the person took away.
    std::shared_ptr<platform::TunnelProviderManager> stillSavedManager();
    // Sends a message to the running tunnel: none when nothing runs or it answered nothing.
    // Throws the lookup, encoding or link error.
    QCoro::Task<std::optional<QByteArray>> sendMessage(ProviderMessage message);

    // Ignore the trusted Wi-Fi networks (when there are any), connect everywhere else.
    static QList<platform::OnDemandRule> onDemandRules(const QList<QString>& trustedNetworks);
    // Writes the option-dependent properties; saves nothing.
    static void applyOptions(const TunnelOptions& options, bool enable,
                             platform::TunnelProviderManager& manager);

private:
    QCoro::Task<std::shared_ptr<platform::TunnelProviderManager>>
    configure(const DeviceConfig& config, const ConnectTarget& target, const TunnelOptions& options);
    void observeStart(platform::VPNConnection* connection);
    void stopObserving();
    void onWatchedStatusChange(platform::VPNConnection* connection, platform::VPNStatus status,
                               quint64 change);
    // The app-group suite, opened anew; null without an app-group name.
    static platform::Defaults* appGroupDefaults();

    QString m_extensionID;
    ExtensionActivation* m_activation;
    platform::Logger m_log;
    platform::VPNPreferences m_preferences;
    Clock& m_clock;
    std::shared_ptr<platform::TunnelProviderManager> m_manager;
    QMetaObject::Connection m_startObserver;
    QPointer<platform::VPNConnection> m_watchedConnection;
    quint64 m_watchedFrom = 0;      // changes up to this one happened before the watch began
    bool m_watchedStarting = false; // the watched start reached connecting
    QList<QMetaObject::Connection> m_systemObservers;
    std::optional<std::pair<DeviceConfig, QByteArray>> m_lastConfig; // and its encoding
    std::optional<std::pair<TunnelSecrets, QByteArray>> m_lastSecrets;
};

} // namespace corvane
