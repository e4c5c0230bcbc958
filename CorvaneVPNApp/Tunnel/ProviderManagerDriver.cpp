/*
 * Drives the VPN through one saved configuration: a start writes the device configuration and
 * options into it, saves it, then either hands the new place to a tunnel already up or starts the
 * connection. Lookups share a cached manager, which a configuration notice drops, and a start that
 * fails after it was asked for is reported through status notices. The driver can be destroyed
 * while a coroutine is suspended, so code after a wait works on local copies or checks a QPointer
 * before touching members. Saving may wait for the preferences' lock, so other work can run
 * between changing a manager and storing it.
 */
#include "Tunnel/ProviderManagerDriver.h"

#include "Preferences/Preferences.h"
#include "Tunnel/TunnelDriverError.h"

#include "Tunnel/AppGroupReasons.h"
#include "Tunnel/StartFailures.h"

#include <DarwinNotifications/DarwinNotificationCenter.h>
#include <Defaults/Defaults.h>
#include <TunnelProvider/TunnelNotifications.h>

#include <QCoroSignal>

namespace corvane {

using platform::TunnelProviderManager;
using platform::VPNConnection;
using platform::VPNStatus;

namespace {

// Without an app group nothing is left for the application.
template <typename T> QCoro::Task<std::optional<T>> noReason() {
    co_return std::nullopt;
}

// Saves once the preferences' lock is free; while another process holds it the event loop runs.
// Works on its own copy of the preferences, so that a driver gone meanwhile is never touched.
QCoro::Task<> saveWhenFree(platform::VPNPreferences preferences, TunnelProviderManager& manager) {
    // A start saves the same configuration again and again: that takes no lock.
    if (preferences.isSaved(manager)) {
        preferences.saveToPreferences(manager);
        co_return;
    }
    // The lock moves into the save, so nothing waits between getting it and writing. The manager
    // is a reference that must outlive this wait; callers ensure that with a shared pointer or an
    // object in their own coroutine frame.
    platform::VPNPreferences::Lock lock = co_await preferences.lockWhenFree();
    preferences.saveToPreferences(manager, std::move(lock));
}

// Provider errors are logged with their own description, other exceptions with what(). Both are
// marked as public log values.
platform::LogValue described(const std::exception& error) {
    if (const auto* provider = dynamic_cast<const platform::TunnelProviderError*>(&error))
        return platform::publicValue(provider->description());
    return platform::publicValue(QString::fromUtf8(error.what()));
}

} // namespace

ProviderManagerDriver::ProviderManagerDriver(QString extensionID, const QString& logSubsystem,
                                             ExtensionActivation* activation,
                                             platform::VPNPreferences preferences, Clock& clock)
    : m_extensionID(std::move(extensionID)), m_activation(activation),
      m_log(logSubsystem, QStringLiteral("extension")), m_preferences(std::move(preferences)),
      m_clock(clock) {
    auto& notifications = platform::TunnelNotifications::shared();
    m_systemObservers.append(
        connect(&notifications, &platform::TunnelNotifications::statusDidChange, this, [this] {
            if (onSystemStateChange())
                onSystemStateChange()();
        }));
    m_systemObservers.append(
        connect(&notifications, &platform::TunnelNotifications::configurationDidChange, this, [this] {
            // The cache goes before the callback runs, so a lookup made from the callback reads
            // the saved configurations again. Coroutines that already hold the manager keep their
            // shared pointer and aren't affected.
            m_manager.reset();
            if (onSystemStateChange())
                onSystemStateChange()();
        }));
    // The notification carries nothing; the model reads the reason from the app group.
    m_systemObservers.append(platform::DarwinNotificationCenter::shared().observe(
        SharedNames::needConfigNotification, this, [this] {
            // Queued, so the callback runs from the event loop and not inside the delivery of the
            // notification. With the driver as context object, Qt drops the call if the driver is
            // destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (onConfigRequested())
                        onConfigRequested()();
                },
                Qt::QueuedConnection);
        }));
}

ProviderManagerDriver::~ProviderManagerDriver() {
    // The observers use callbacks kept by the TunnelDriver base, which is destroyed before the
    // QObject base would cut its connections. Disconnecting here means no notice reaches a
    // half-destroyed driver.
    for (const auto& observer : std::as_const(m_systemObservers))
        disconnect(observer);
    stopObserving();
}

// Configuration -----------------------------------------------------------------------------------

std::shared_ptr<TunnelProviderManager> ProviderManagerDriver::stillSavedManager() {
    // Outside the try block on purpose of the contract: an error in finding the configuration
    // reaches the caller, while an error in reading the found one again means that it is gone and
    // gives null.
    const auto manager = loadManager();
    if (!manager)
        return nullptr;
    try {
        m_preferences.loadFromPreferences(*manager);
    } catch (const platform::TunnelProviderError&) {
        // Without this reset, the next lookup would serve the removed configuration from the
        // cache.
        m_manager.reset();
        return nullptr;
    }
    return manager;
}

// Returns the first saved configuration whose provider is our extension. A miss isn't cached, so
// the next call reads the preferences again and can find a configuration installed meanwhile.
std::shared_ptr<TunnelProviderManager> ProviderManagerDriver::loadManager() {
    if (m_manager)
        return m_manager;
    for (const auto& manager : m_preferences.loadAllFromPreferences()) {
        if (manager->protocolConfiguration &&
            manager->protocolConfiguration->providerBundleIdentifier == m_extensionID) {
            m_manager = manager;
            break;
        }
    }
    return m_manager;
}

// Activates the extension, then saves a configuration built from the existing one or from scratch.
// An activation error passes through unchanged, and the new manager enters the cache after it was
// saved and read back.
QCoro::Task<void> ProviderManagerDriver::install() {
    QPointer<ProviderManagerDriver> self(this);
    if (m_activation) {
        co_await m_activation->activate();
        if (!self)
            co_return;
    }
    std::shared_ptr<TunnelProviderManager> found;
    try {
        found = loadManager();
    } catch (const platform::TunnelProviderError& error) {
        // A damaged file would refuse every save for good: installing starts a new one, keeping
        // nothing of the old.
        if (!m_preferences.discardIfDamaged())
            throw;
        m_log.error("VPN preferences were damaged, starting them afresh: %1", {described(error)});
    }
    // A copy, so that the cached manager stays as it was when the save fails. After damaged
    // preferences were discarded, `found` is still null and a new manager is used.
    TunnelProviderManager manager = found ? *found : TunnelProviderManager();

    platform::TunnelProviderProtocol protocol;
    protocol.providerBundleIdentifier = m_extensionID;
    protocol.serverAddress = serverAddressPlaceholder;
    // Re-installing keeps the user's options: a fresh protocol would switch the kill switch off
    // until the next start.
    if (manager.protocolConfiguration) {
        const platform::TunnelProviderProtocol& old = *manager.protocolConfiguration;
        protocol.includeAllNetworks = old.includeAllNetworks;
        protocol.excludeLocalNetworks = old.excludeLocalNetworks;
        // Just these two option keys are carried over. The stored device configuration, location
        // code and dedicated IP are left behind; configure() writes them again at the next start.
        for (const QString& key : {QStringLiteral("useCorvaneDNS"), SharedNames::showRecentBlocks})
            if (old.providerConfiguration.contains(key))
                protocol.providerConfiguration.insert(key, old.providerConfiguration.value(key));
    }
    manager.protocolConfiguration = protocol;
    manager.localizedDescription = configurationName;
    manager.isEnabled = true;
    // The copy lets the save and the reading back finish even if the driver is destroyed during
    // the wait.
    const platform::VPNPreferences preferences = m_preferences;
    try {
        co_await saveWhenFree(preferences, manager);
        preferences.loadFromPreferences(manager);
    } catch (const platform::TunnelProviderError&) {
        // Provider errors from the save or the reading back reach the caller as a denied
        // permission, whatever their cause; other exceptions pass through as they are.
        throw TunnelDriverError::vpnPermissionDenied();
    }
    if (!self)
        co_return;
    m_manager = std::make_shared<TunnelProviderManager>(std::move(manager));
}

// A failed lookup counts as not installed, so the caller gets no exception.
QCoro::Task<bool> ProviderManagerDriver::isInstalled() {
    try {
        co_return loadManager() != nullptr;
    } catch (const std::exception&) {
        co_return false;
    }
}

void ProviderManagerDriver::setOnNeedsApproval(Callback callback) {
    // The base gets its copy first, because the callback is moved away below. Both then hold it:
    // the base for the driver, the activation for the moment when approval is needed.
    TunnelDriver::setOnNeedsApproval(callback);
    if (m_activation)
        m_activation->setOnNeedsApproval(std::move(callback));
}

QCoro::Task<bool> ProviderManagerDriver::isAwaitingApproval() {
    if (!m_activation)
        co_return false;
    co_return co_await m_activation->isAwaitingApproval();
}

// Unlike install(), which passes an activation error on, this logs it and returns normally.
QCoro::Task<void> ProviderManagerDriver::activateExtension() {
    if (!m_activation)
        co_return;
    QPointer<ProviderManagerDriver> self(this);
    try {
        co_await m_activation->activate();
    } catch (const std::exception& error) {
        if (self)
            m_log.error("activating the extension: %1", {described(error)});
    }
}

// The rule for trusted networks goes ahead of the catch-all. With one trusted network the list is
// ignore, then connect; with none it is connect alone, since an ignore rule without networks would
// name nothing to ignore.
QList<platform::OnDemandRule> ProviderManagerDriver::onDemandRules(const QList<QString>& trustedNetworks) {
    QList<platform::OnDemandRule> rules;
    if (!trustedNetworks.isEmpty())
        rules.append({platform::OnDemandRule::Action::ignore, platform::OnDemandRule::InterfaceType::wifi,
                      trustedNetworks});
    rules.append({platform::OnDemandRule::Action::connect, platform::OnDemandRule::InterfaceType::any, {}});
    return rules;
}

void ProviderManagerDriver::applyOptions(const TunnelOptions& options, bool enable,
                                         TunnelProviderManager& manager) {
    // Without a protocol these four settings are skipped, so a caller building a manager must
    // assign its protocol first. The other keys in the provider configuration are left alone.
    if (manager.protocolConfiguration) {
        platform::TunnelProviderProtocol& protocol = *manager.protocolConfiguration;
        protocol.includeAllNetworks = options.killSwitch;
        protocol.excludeLocalNetworks = options.allowLocalNetwork;
        protocol.providerConfiguration.insert(QStringLiteral("useCorvaneDNS"), options.useCorvaneDNS);
        protocol.providerConfiguration.insert(SharedNames::showRecentBlocks, options.showRecentBlocks);
    }
    manager.onDemandRules = onDemandRules(options.trustedNetworks);
    // On-demand needs `enable`, the permission and at least one of the two options. With the kill
    // switch off and auto-connect on it is enabled for an active tunnel, but the same options with
    // `enable` false switch it off.
    manager.isOnDemandEnabled =
        enable && options.onDemandAllowed && (options.killSwitch || options.autoConnect);
    manager.isEnabled = true;
}

QCoro::Task<std::shared_ptr<TunnelProviderManager>>
ProviderManagerDriver::configure(const DeviceConfig& config, const ConnectTarget& target,
                                 const TunnelOptions& options) {
    // Read anew before the changes below, as they are made directly on the cached manager. If the
    // configuration was removed, the start fails here and doesn't create it again.
    const auto manager = stillSavedManager();
    if (!manager)
        throw TunnelDriverError::vpnPermissionDenied();
    // Starting from the saved protocol keeps the fields that aren't set here. The provider
    // configuration is the exception: it is built from an empty map and replaces the old one, so a
    // dedicated IP from an earlier start doesn't linger when the new target has none.
    platform::TunnelProviderProtocol protocol =
        manager->protocolConfiguration.value_or(platform::TunnelProviderProtocol());
    protocol.providerBundleIdentifier = m_extensionID;
    const auto peer = config.primaryPeer();
    protocol.serverAddress = peer ? peer->endpoint : serverAddressPlaceholder;

    QVariantMap providerConfiguration;
    // A reconnect starts with the configuration of the last start: encoded once.
    if (!m_lastConfig || !(m_lastConfig->first == config)) {
        QByteArray data;
        try {
            data = config.jsonData();
        } catch (const std::exception& error) {
            // The extension then falls back to asking for a configuration.
            m_log.error("encoding the configuration: %1", {described(error)});
        }
        m_lastConfig.emplace(config, std::move(data));
    }
    providerConfiguration.insert(SharedNames::lastConfig, m_lastConfig->second);
    providerConfiguration.insert(SharedNames::locationCode, target.locationCode());
    if (const auto id = target.dedicatedIPID())
        providerConfiguration.insert(SharedNames::dedicatedIPID, *id);
    protocol.providerConfiguration = providerConfiguration;
    manager->protocolConfiguration = protocol;

    // This has to follow the assignment of the protocol: it adds the DNS and recent-blocks keys to
    // the new map, and they would be lost if the map were replaced afterwards.
    applyOptions(options, true, *manager);
    const platform::VPNPreferences preferences = m_preferences;
    co_await saveWhenFree(preferences, *manager);
    // The saved state is read back before the caller uses the manager's connection. From the wait
    // on, only locals are used, so the driver may be gone by now; start() checks for that.
    preferences.loadFromPreferences(*manager);
    co_return manager;
}

// Saves changed options and, if asked to, restarts a tunnel that is underway so that it takes them
// up. Failures are logged or end the call quietly; none is thrown to the caller.
QCoro::Task<void> ProviderManagerDriver::apply(TunnelOptions options, bool isActive, bool restart,
                                               std::optional<TunnelSecrets> secrets) {
    std::shared_ptr<TunnelProviderManager> manager;
    try {
        manager = stillSavedManager();
    } catch (const std::exception&) {
        co_return;
    }
    if (!manager)
        co_return;
    // `isActive` serves as `enable`: while the VPN is off, saving options also keeps on-demand
    // off, so that a settings change doesn't bring the tunnel up.
    applyOptions(options, isActive, *manager);
    QPointer<ProviderManagerDriver> self(this);
    const platform::VPNPreferences preferences = m_preferences;
    bool failed = false;
    try {
        co_await saveWhenFree(preferences, *manager);
        preferences.loadFromPreferences(*manager);
    } catch (const std::exception& error) {
        failed = true;
        if (self)
            m_log.error("saving settings: %1", {described(error)});
    }
    if (failed || !self)
        co_return;
    VPNConnection* connection = manager->connection();
    // Options are saved by now in every case. The restart is for a tunnel that is meant to be on
    // and has a connection underway; otherwise the next start uses them.
    if (!restart || !isActive || !connection || !platform::isUnderway(connection->status()))
        co_return;

    QPointer<VPNConnection> watched(connection);
    connection->stopVPNTunnel();
    // Waits at most 50 steps of 200 ms, about 10 seconds, and ends early once the tunnel is down.
    // The QPointer turns null if the connection is destroyed during a sleep, so it is tested
    // before each status read.
    for (int poll = 0; poll < pollCount && watched && platform::isUnderway(watched->status()); ++poll) {
        co_await m_clock.sleep(pollStep);
        if (!self)
            co_return;
    }
    if (!watched || watched->status() != VPNStatus::disconnected)
        co_return; // still going down after the wait: a second start would race it
    // With no secrets passed, the tunnel is started with empty options.
    QVariantMap startOptions;
    if (secrets) {
        try {
            startOptions.insert(SharedNames::secrets, secrets->jsonData());
        } catch (const std::exception& error) {
            // Started without them, the extension asks for what it lacks.
            m_log.error("encoding the secrets: %1", {described(error)});
        }
    }
    try {
        co_await watched->startVPNTunnel(startOptions);
    } catch (const std::exception& error) {
        if (self)
            m_log.error("restarting for new settings: %1", {described(error)});
    }
}

// Start, switch, stop ------------------------------------------------------------------------------

QCoro::Task<void> ProviderManagerDriver::start(DeviceConfig config, ConnectTarget target,
                                               TunnelOptions options, TunnelSecrets secrets) {
    QPointer<ProviderManagerDriver> self(this);
    const auto manager = co_await configure(config, target, options);
    if (!self)
        co_return;
    QPointer<VPNConnection> connection = manager->connection();
    if (!connection)
        throw TunnelDriverError::vpnPermissionDenied();

    // A connection that is still disconnecting isn't in this list. It goes straight to the start
    // below, where the watch ignores the end of the old stop.
    const VPNStatus status = connection->status();
    if (status == VPNStatus::connected || status == VPNStatus::connecting ||
        status == VPNStatus::reasserting) {
        // Move the running tunnel in place; restart it only when it doesn't take the new place.
        bool switched = false;
        try {
            // Secrets go ahead of the configuration, so the extension has them when it is told to
            // move. Their reply is ignored: the answer to the configuration decides whether the
            // switch worked.
            co_await sendMessage(ProviderMessage::setSecrets(secrets));
            if (!self)
                co_return;
            const auto reply = co_await sendMessage(ProviderMessage::setConfig(config));
            if (!self)
                co_return;
            // No reply, as when the tunnel went down in between, leaves this false and leads to
            // the restart, just like an error.
            switched = reply.has_value();
        } catch (const std::exception& error) {
            if (!self)
                co_return;
            m_log.error("switching place: %1", {described(error)});
        }
        if (switched)
            co_return;
        // An earlier start may still be watched. If it had already reached connecting, the
        // disconnect caused by the stop below would be reported as its failure.
        stopObserving();
        if (connection)
            connection->stopVPNTunnel();
        for (int poll = 0; poll < pollCount && connection; ++poll) {
            const VPNStatus now = connection->status();
            if (now != VPNStatus::connected && now != VPNStatus::reasserting &&
                now != VPNStatus::disconnecting)
                continue;
            co_await m_clock.sleep(pollStep);
            if (!self)
                co_return;
        }
        if (!connection)
            co_return;
    }

    // The watch begins before the start is asked for, so status changes during the call aren't
    // missed. Each failure path below has to end it again.
    observeStart(connection);
    QVariantMap startOptions;
    try {
        // Like the configuration, the secrets of a reconnect are those of the last start.
        if (!m_lastSecrets || !(m_lastSecrets->first == secrets))
            m_lastSecrets.emplace(secrets, secrets.jsonData());
        startOptions.insert(SharedNames::secrets, m_lastSecrets->second);
    } catch (const std::exception&) {
        stopObserving();
        throw;
    }
    try {
        co_await connection->startVPNTunnel(startOptions);
    } catch (const std::exception&) {
        // The wait may have outlived the driver, whose destructor then already ended the watch.
        // The error goes to the caller either way.
        if (self)
            stopObserving();
        throw;
    }
}

void ProviderManagerDriver::observeStart(VPNConnection* connection) {
    stopObserving();
    m_watchedConnection = connection;
    // Remembers how many changes the connection has had. If the count is 7 here, a queued notice
    // numbered 7 is old and ignored, while number 8 belongs to the time after this point.
    m_watchedFrom = connection->statusChangeCount();
    m_watchedStarting = false;
    m_startObserver =
        connect(&platform::TunnelNotifications::shared(), &platform::TunnelNotifications::statusDidChange,
                this, &ProviderManagerDriver::onWatchedStatusChange);
}

// Decides how the watched start ended. Connected ends the watch quietly; disconnected or invalid
// counts as failure once connecting or reasserting was seen; disconnecting leaves the watch open
// for the final state.
void ProviderManagerDriver::onWatchedStatusChange(VPNConnection* connection, VPNStatus status,
                                                  quint64 change) {
    // A notice still queued from before this start (the stop of a restart) is not its outcome.
    if (!m_watchedConnection || connection != m_watchedConnection || change <= m_watchedFrom)
        return;
    switch (status) {
    case VPNStatus::connected:
        stopObserving();
        return;
    case VPNStatus::connecting:
    case VPNStatus::reasserting:
        m_watchedStarting = true;
        return;
    case VPNStatus::disconnecting:
        return;
    case VPNStatus::invalid:
    case VPNStatus::disconnected:
        // The end of a stop still in flight when this start was asked for is not its outcome:
        // the extension reports the start's own connecting first.
        if (!m_watchedStarting)
            return;
        break;
    }
    // The watch ends before the callback, so a new start made from the callback sets up its own
    // watch and this call doesn't remove it afterwards.
    stopObserving();
    const auto error = connection->lastDisconnectError();
    m_log.error("tunnel didn't start: %1",
                {platform::publicValue(error ? error->description() : QStringLiteral("(null)"))});
    // The callback gets a null exception_ptr when the connection recorded no error, so it must
    // test the pointer before rethrowing it.
    if (onStartFailed())
        onStartFailed()(error ? std::make_exception_ptr(*error) : std::exception_ptr());
}

// Can be called with no watch running, as start and stop do. Clearing the connection also makes a
// notice that still arrives fail the first test in onWatchedStatusChange().
void ProviderManagerDriver::stopObserving() {
    if (m_startObserver)
        disconnect(m_startObserver);
    m_startObserver = {};
    m_watchedConnection = nullptr;
}

QCoro::Task<void> ProviderManagerDriver::stop() {
    // Comes first, so that the disconnect asked for here isn't reported as a failed start.
    stopObserving();
    std::shared_ptr<TunnelProviderManager> manager;
    try {
        manager = loadManager();
    } catch (const std::exception&) {
        co_return;
    }
    if (!manager)
        co_return;
    // Switched off and saved before the tunnel stops, because the on-demand connect rule could
    // otherwise bring it up again.
    manager->isOnDemandEnabled = false;
    QPointer<ProviderManagerDriver> self(this);
    try {
        co_await saveWhenFree(m_preferences, *manager);
    } catch (const std::exception& error) {
        // The tunnel goes down all the same.
        if (self)
            m_log.error("saving on-demand off: %1", {described(error)});
    }
    // Works on the local manager alone, so the tunnel is stopped even if the driver was destroyed
    // while the save waited.
    if (VPNConnection* connection = manager->connection())
        connection->stopVPNTunnel();
}

QCoro::Task<bool> ProviderManagerDriver::startsKeepFailing() {
    // Needs at least two counted failures and a tunnel that isn't connected. One failure gives
    // false; two give true while disconnected, but false once connected. A missing configuration
    // or a failed lookup gives false as well.
    if (StartFailures::count(appGroupDefaults(), m_clock.now()) < 2)
        co_return false;
    try {
        const auto manager = loadManager();
        if (!manager || !manager->connection())
            co_return false;
        co_return manager->connection()->status() != VPNStatus::connected;
    } catch (const std::exception&) {
        co_return false;
    }
}

// An empty result means that no configuration was found or the lookup failed. That differs from a
// state of off, which a configuration without a connection also gets, since it is treated as
// invalid.
QCoro::Task<std::optional<SystemTunnelState>> ProviderManagerDriver::systemState() {
    std::shared_ptr<TunnelProviderManager> manager;
    try {
        manager = loadManager();
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    if (!manager)
        co_return std::nullopt;
    SystemTunnelState state;
    // Reported apart from the status, because on-demand can be enabled while the tunnel is down.
    state.onDemand = manager->isOnDemandEnabled;
    const VPNConnection* connection = manager->connection();
    switch (connection ? connection->status() : VPNStatus::invalid) {
    case VPNStatus::connecting:
    case VPNStatus::reasserting:
        state.status = SystemTunnelState::Status::starting;
        break;
    case VPNStatus::connected:
        state.status = SystemTunnelState::Status::on;
        break;
    case VPNStatus::disconnecting:
        state.status = SystemTunnelState::Status::stopping;
        break;
    case VPNStatus::invalid:
    case VPNStatus::disconnected:
        state.status = SystemTunnelState::Status::off;
        break;
    }
    co_return state;
}

// Provider messages and hand-offs ------------------------------------------------------------------

QCoro::Task<std::optional<QByteArray>> ProviderManagerDriver::sendMessage(ProviderMessage message) {
    const auto manager = loadManager();
    if (!manager)
        co_return std::nullopt;
    VPNConnection* connection = manager->connection();
    if (!connection || !platform::isUnderway(connection->status()))
        co_return std::nullopt;
    // The status request never changes and is the one sent most often: encoded once.
    static const QByteArray statusData = ProviderMessage::status().jsonData();
    const QByteArray data = message.is<ProviderMessage::Status>() ? statusData : message.jsonData();
    co_return co_await connection->sendProviderMessage(data);
}

QCoro::Task<std::optional<TunnelStatus>> ProviderManagerDriver::status() {
    try {
        co_return TunnelStatus::fromReply(co_await sendMessage(ProviderMessage::status()));
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

// Lookup, encoding and link errors reach the caller here, unlike in the overload for secrets,
// which logs them. The reply is dropped.
QCoro::Task<void> ProviderManagerDriver::send(DeviceConfig config) {
    co_await sendMessage(ProviderMessage::setConfig(std::move(config)));
}

QCoro::Task<void> ProviderManagerDriver::send(TunnelSecrets secrets) {
    QPointer<ProviderManagerDriver> self(this);
    try {
        co_await sendMessage(ProviderMessage::setSecrets(std::move(secrets)));
    } catch (const std::exception& error) {
        if (self)
            m_log.error("passing secrets: %1", {described(error)});
    }
}

QCoro::Task<void> ProviderManagerDriver::checkPlacement() {
    QPointer<ProviderManagerDriver> self(this);
    try {
        co_await sendMessage(ProviderMessage::checkPlacement());
    } catch (const std::exception& error) {
        if (self)
            m_log.error("checking placement: %1", {described(error)});
    }
}

QCoro::Task<bool> ProviderManagerDriver::pauseProtection(QDateTime until) {
    try {
        // True means that the extension answered at all; the content of the reply isn't examined.
        // With no tunnel underway sendMessage() gives nothing, so the result is false.
        co_return (co_await sendMessage(ProviderMessage::pauseProtection(until))).has_value();
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<void> ProviderManagerDriver::resumeProtection() {
    QPointer<ProviderManagerDriver> self(this);
    try {
        co_await sendMessage(ProviderMessage::resumeProtection());
    } catch (const std::exception& error) {
        if (self)
            m_log.error("resuming protection: %1", {described(error)});
    }
}

QCoro::Task<void> ProviderManagerDriver::setShowRecentBlocks(bool show) {
    QPointer<ProviderManagerDriver> self(this);
    try {
        co_await sendMessage(ProviderMessage::setShowRecentBlocks(show));
    } catch (const std::exception& error) {
        if (self)
            m_log.error("showing recent blocks: %1", {described(error)});
    }
}

QCoro::Task<void> ProviderManagerDriver::forgetSecrets() {
    // The pair holds the secrets and their encoding, so both leave the driver's memory here. The
    // next start encodes whatever secrets it is given.
    m_lastSecrets.reset();
    // Written first, so that an extension that is not running finds it when it next starts.
    if (platform::Defaults* defaults = appGroupDefaults())
        defaults->set(true, SharedNames::signedOut);
    QPointer<ProviderManagerDriver> self(this);
    try {
        co_await sendMessage(ProviderMessage::forgetSecrets());
    } catch (const std::exception& error) {
        // Not running: the signed-out mark above tells it at its next start.
        if (self)
            m_log.notice("forgetting secrets: %1", {described(error)});
    }
}

platform::Defaults* ProviderManagerDriver::appGroupDefaults() {
    const auto name = Preferences::appGroup();
    return name ? platform::Defaults::suite(*name) : nullptr;
}

QCoro::Task<std::optional<NeedConfigReason>> ProviderManagerDriver::takeNeedConfigReason() {
    // This function is no coroutine and passes on a task made elsewhere. Without an app group that
    // is noReason(), which is already finished with an empty result.
    platform::Defaults* defaults = appGroupDefaults();
    if (!defaults)
        return noReason<NeedConfigReason>();
    return AppGroupReasons::takeNeedConfig(*defaults);
}

QCoro::Task<std::optional<FailureReason>> ProviderManagerDriver::takeFreeStop() {
    platform::Defaults* defaults = appGroupDefaults();
    if (!defaults)
        return noReason<FailureReason>();
    return AppGroupReasons::takeFreeStop(*defaults);
}

} // namespace corvane
