#include "Model/AppModel.h"

#include "Model/ModelHosts.h"
#include "Model/TunnelCommandTimedOut.h"
#include "Notifications/NotificationsModel.h"
#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Tunnel/TunnelDriver.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Network/PathMonitor.h"
#include "Secrets/SecretStore.h"
#include "Tasks/Launch.h"

#include <QPointer>
#include <QTimer>

namespace corvane {

namespace {

const QDateTime distantPast(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);

QCoro::Task<> checkPlacementOf(std::shared_ptr<TunnelDriver> tunnel) {
    co_await tunnel->checkPlacement();
}

} // namespace

AppModel::AppModel(std::shared_ptr<CorvaneVPNAPI> api, std::shared_ptr<SecretStore> secrets,
                   std::shared_ptr<TunnelDriver> tunnel, Preferences* preferences, AppPlatform platform,
                   Clock& clock, QObject* parent)
    : QObject(parent), m_api(std::move(api)), m_preferences(preferences),
      m_notifications(std::make_unique<NotificationsModel>(m_api.get(), platform.logSubsystem,
                                                           &platform::Defaults::standard())),
      m_protection(
          std::make_unique<ProtectionModel>(m_api.get(), tunnel.get(), preferences, platform.logSubsystem)),
      m_smartLocation(std::make_unique<SmartLocationModel>(preferences, platform.currentWiFi,
                                                           platform.logSubsystem, clock)),
      m_secrets(std::move(secrets)), m_tunnel(std::move(tunnel)), m_keys(m_secrets),
      m_platform(std::move(platform)), m_log(m_platform.logSubsystem, QStringLiteral("app")),
      m_locationsFetchedAt(distantPast), m_notifier(m_platform.isAppActive),
      m_lastSimulatedReport(distantPast), m_lastCorrection(distantPast),
      // On the wall clock: queued commands run on after the model, and so would their deadline.
      m_tunnelCommands(std::make_exception_ptr(TunnelCommandTimedOut())), m_clock(&clock),
      m_billingHost(std::make_unique<ModelBillingHost>(*this)),
      m_securityHost(std::make_unique<ModelSecurityHost>(*this)) {
    // Through the observed setter: no last target announces nothing.
    setTarget(m_preferences->lastTarget());
    installDriverCallbacks();

    const std::function<QCoro::Task<void>()> checkPlacement = [tunnel = m_tunnel] {
        return checkPlacementOf(tunnel);
    };
    m_notifications->setOnCheckPlacement(checkPlacement);

    // The model owns the protection model, so these never outlive it.
    m_protection->setContext([this] { return protectionContext(); });
    m_protection->setOnDeviceUpdated([this](const Device& device) { deviceUpdated(device); });
    m_protection->setOnTunnelOptionsChanged([this] { tunnelOptionsChanged(); });

    // The settings in force at start are not pushed to the tunnel again.
    m_sentSettings = m_preferences->connectionSettings();
    observeConnectionSettings();
}

BillingHost& AppModel::billingHost() const {
    return *m_billingHost;
}

AccountSecurityHost& AppModel::securityHost() const {
    return *m_securityHost;
}

AppModel::~AppModel() {
    // The driver outlives the model when others share it: its callbacks must not reach back here.
    m_tunnel->setOnNeedsApproval({});
    m_tunnel->setOnStartFailed({});
    m_tunnel->setOnSystemStateChange({});
    m_tunnel->setOnConfigRequested({});
}

void AppModel::installDriverCallbacks() {
    const QPointer<AppModel> model(this);
    m_tunnel->setOnNeedsApproval([model] {
        if (model)
            model->tunnelNeedsApproval();
    });
    // Whatever the driver passes, the machine hears of a failed start.
    m_tunnel->setOnStartFailed([model](std::exception_ptr) {
        if (model)
            model->handle(ConnectionEvent::failed(FailureReason::tunnelStartFailed));
    });
    m_tunnel->setOnSystemStateChange([model] {
        if (model)
            launch(model->syncWithSystemTunnel(), model.data());
    });
    m_tunnel->setOnConfigRequested([model] {
        if (model)
            launch(model->handleConfigRequest(), model.data());
    });
}

// Changes that arrive before the queued run are handled by that one run, as one change.
void AppModel::observeConnectionSettings() {
    QObject::connect(m_preferences, &Preferences::connectionSettingsChanged, this, [this] {
        if (m_settingsChangeQueued)
            return;
        m_settingsChangeQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_settingsChangeQueued = false;
            settingsChanged();
        });
    });
}

void AppModel::tunnelNeedsApproval() {
    setAwaitingApproval(true);
}

} // namespace corvane
