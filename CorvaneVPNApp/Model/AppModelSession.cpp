/*
 * Takes the model through a signed-in session, from loading the account to the reset that ends in
 * the signed-out phase. The start loads the user, registers the device, refreshes, picks the phase
 * by the state of the tunnel and then sets off two timer loops, one for status and one for
 * refreshes. A reset raises m_sessionGeneration, stops those loops and clears the account's state.
 * Much of the work in between holds a SessionTicket and gives up after a wait once it is no longer
 * current. Registering and forgetting a device share the secret store and a preference that marks
 * an unfinished deletion.
 */
#include "Model/AppModel.h"

#include "Model/FailureLog.h"
#include "Model/ModelHosts.h"

#include "Model/ErrorDescription.h"
#include "Notifications/NotificationCenter.h"
#include "Notifications/NotificationsModel.h"
#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Tunnel/TunnelDriver.h"

#include "Bundle/Bundle.h"
#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Problems/APIProblem.h"
#include "Secrets/KeychainError.h"
#include "Secrets/SecretStore.h"
#include "Secrets/SecretsOnWorker.h"
#include "Tasks/Launch.h"

namespace corvane {

namespace {

// Given to m_locationsFetchedAt on a reset, so that the next session doesn't count the last one's
// fetch as its own.
const QDateTime distantPast(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);

// Set while items of a forgotten device identity are still stored; cleared once all are gone.
const QString pendingForgetKey = QStringLiteral("deviceIdentityPendingDeletion");

// Nobody awaits this, so errors end here in the log. The shared pointer is held by the coroutine
// and keeps the driver alive even if the model goes first.
QCoro::Task<> activateInBackground(std::shared_ptr<TunnelDriver> tunnel) {
    try {
        co_await tunnel->activateExtension();
    } catch (...) {
        noteFailure(QStringLiteral("extension activation"));
    }
}

} // namespace

// A failed account request or registration doesn't stop the start; what follows then runs without
// a user or a device. After each wait the session is checked again before the model is changed.
QCoro::Task<> AppModel::startSession() {
    const QPointer<AppModel> self(this);
    // A session ended while it was starting (a sign-out meanwhile) is not started further.
    const SessionTicket session = sessionTicket();
    const auto ended = [&session] { return !session.isCurrent(); };
    if (!m_user) {
        std::optional<User> user;
        try {
            user = co_await m_api->getMe();
        } catch (...) {
            noteFailure(QStringLiteral("account at the session start"));
        }
        if (ended())
            co_return;
        // After a failure this sets no user, and registerDeviceIfNeeded() then skips the
        // comparison of owners, which needs the user's id.
        setUser(std::move(user));
    }

    // Held back until the session has been checked, so that an ended session's failure isn't shown
    // in the one after it.
    std::exception_ptr registrationError;
    try {
        co_await registerDeviceIfNeeded();
    } catch (...) {
        registrationError = std::current_exception();
    }
    if (ended())
        co_return;
    if (registrationError)
        if (const std::optional<QString> text = registrationFailureText(registrationError))
            setLoadError(text);

    co_await refresh();
    if (ended())
        co_return;

    const bool installed = co_await m_tunnel->isInstalled();
    if (ended())
        co_return;
    if (installed) {
        setPhase(Phase::ready);
    } else if (m_access && !m_access->active) {
        // Without an active plan the permission isn't asked for yet. The flag lets
        // askPermissionAfterPlan() do so once the plan is active.
        m_permissionAfterPlan = true;
        setPhase(Phase::ready);
    } else {
        // Reached as well when m_access is still empty, for instance after a refresh that brought
        // nothing: just a plan known to be inactive puts the question off.
        const bool awaiting = co_await m_tunnel->isAwaitingApproval();
        if (ended())
            co_return;
        setAwaitingApproval(awaiting);
        setPhase(Phase::needsPermission);
    }

    co_await syncWithSystemTunnel();
    if (ended())
        co_return;
    startStatusWatch();
    startRefreshLoop();
    // Not awaited, so a slow or failed activation doesn't hold up the rest of the start.
    if (installed)
        launch(activateInBackground(m_tunnel), this);
    if (m_preferences->notifications())
        askNotificationPermission();

    co_await m_notifications->start(m_deviceID);
    if (ended())
        co_return;
    co_await handleConfigRequest();
    if (!ended())
        checkMissedPathChange();
}

// Ends in one of three ways: the stored device is kept, a device known only in memory is kept, or
// a new one is registered. A stored device is given up when another account owns it or the service
// no longer lists it, and its secrets are deleted before anything new is made. Errors from the
// secret store or from the registration request pass to the caller, except for those met while
// storing the new identifier.
QCoro::Task<> AppModel::registerDeviceIfNeeded() {
    // Taken before the first wait: a way out that begins during one adds no device, and one that
    // ended meanwhile leaves nothing of this session for the next account.
    const SessionTicket session = sessionTicket();
    const auto ended = [&session] { return !session.isCurrent(); };
    // What a sign-out could not delete is never used: it goes first, or nothing is registered.
    co_await retryForgettingDeviceIdentity();
    if (ended())
        co_return;
    std::optional<QString> stored = co_await readSecretString(m_secrets, Secret::deviceID);
    const std::optional<QString> owner = co_await readSecretString(m_secrets, Secret::deviceOwner);
    if (ended())
        co_return;
    // Only a proven mismatch counts. With the user or the owner unknown, the stored device is kept
    // and goes on to the check with the service.
    if (stored && m_user && owner && *owner != m_user->id) {
        // Another account's computer: its identity and key are not this account's to use.
        m_log.notice("the stored device belongs to another account; registering anew");
        co_await forgetDeviceIdentity();
        if (ended())
            co_return;
        stored.reset();
    }
    bool forgotten = false;
    if (stored)
        forgotten = co_await serviceForgot(*stored);
    if (ended())
        co_return;
    if (forgotten) {
        // Removed elsewhere, or a service that started afresh: this computer is added anew.
        m_log.notice("the service no longer lists the stored device; registering anew");
        co_await forgetDeviceIdentity();
        if (ended())
            co_return;
        stored.reset();
        // Without this the old identifier in memory would end the function at the m_deviceID check
        // below, and no new device would be registered.
        setDeviceID(std::nullopt);
    }
    // A flag still set here means that a deletion failed, in the retry at the top or in one of the
    // two above. The old private key may then still be stored, and registering would take it over
    // for the new device.
    if (m_preferences->defaults().boolean(pendingForgetKey))
        throw KeychainError(0, QStringLiteral("delete ") + rawValue(Secret::devicePrivateKey));
    if (stored) {
        // A device stored without an owner is given this account, so that a later sign-in with
        // another one is noticed by the comparison above.
        if (m_user && !owner)
            co_await writeSecretString(m_secrets, m_user->id, Secret::deviceOwner);
        if (!ended())
            setDeviceID(stored);
        co_return;
    }
    // Registered earlier in this session although the identifier could not be stored.
    if (m_deviceID)
        co_return;

    const QString name = m_platform.deviceName ? m_platform.deviceName() : QString();
    const QString version = platform::Bundle::main().shortVersionString().value_or(QStringLiteral("0.0.0"));
    // Reading the key, or making and storing one, waits for the keychain: on its worker.
    std::function<QString(SecretStore&)> keyOf = [keys = m_keys](SecretStore&) {
        return keys.publicKeyBase64();
    };
    const QString publicKey = co_await withSecrets(m_secrets, std::move(keyOf));
    if (ended())
        co_return;
    const Device device = co_await m_api->registerDevice(name, publicKey, version);
    if (ended())
        co_return;
    const QPointer<AppModel> self(this);
    try {
        // The identifier goes first: if only the owner is missing afterwards, the next run adds
        // it, whereas an owner alone would not identify any device.
        co_await writeSecretString(m_secrets, device.id, Secret::deviceID);
        if (!ended() && m_user)
            co_await writeSecretString(m_secrets, m_user->id, Secret::deviceOwner);
    } catch (...) {
        // The service knows this computer now: registering again would leave an orphan device.
        if (self)
            m_log.error("storing the device identifier: %1; kept for this session only",
                        {platform::publicValue(describeError(std::current_exception()))});
    }
    // Also reached when storing failed. The identifier in memory then makes a later call in this
    // session return early instead of registering twice.
    if (!ended())
        setDeviceID(device.id);
}

// True only when the list arrived and the device isn't in it. Any doubt gives false, because true
// makes the caller delete the device's key and identity.
QCoro::Task<bool> AppModel::serviceForgot(QString deviceID) {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    try {
        DeviceList devices = co_await m_api->listDevices();
        if (!self || !session.isCurrent())
            co_return false;
        const bool listed = std::any_of(devices.devices.begin(), devices.devices.end(),
                                        [&deviceID](const Device& device) { return device.id == deviceID; });
        co_return !listed;
    } catch (...) {
        // Without the list nothing is known: the stored device is kept.
        co_return false;
    }
}

// No value means that nothing is to be shown, and startSession() then leaves the load error alone.
// The error is rethrown to sort it by type: a problem reported by the service gets the text of its
// failure reason, or the generic one if it has none.
std::optional<QString> AppModel::registrationFailureText(std::exception_ptr error) const {
    const QString generic = QStringLiteral("This ") + m_platform.deviceNoun +
                            QStringLiteral(" couldn't be added to your profile. Try again in a minute.");
    try {
        std::rethrow_exception(error);
    } catch (const APIProblem& problem) {
        const std::optional<FailureReason> reason = failureReasonFromProblem(problem);
        if (!reason)
            return generic;
        // An ended plan isn't reported as a registration failure; blockedText() has a text of its
        // own for it.
        if (*reason == FailureReason::planExpired)
            return std::nullopt;
        return corvane::title(*reason) + QStringLiteral(". ") + message(*reason);
    } catch (...) {
        // The error's own description where it has one in words for people; the log has the rest.
        m_log.error("registering this device: %1", {platform::publicValue(describeError(error))});
        return localizedDescription(error).value_or(generic);
    }
}

QCoro::Task<> AppModel::registerWhenAllowed() {
    // Goes on only if the missing registration is what blocks connecting and the plan is active,
    // so a call at any other time costs no request.
    if (m_deviceID || m_phase == Phase::signedOut || connectBlocker() != ConnectBlocker::notRegistered ||
        !m_access || !m_access->active)
        co_return;
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    try {
        co_await registerDeviceIfNeeded();
    } catch (...) {
        // m_log belongs to the model, which may have gone during the wait.
        if (self)
            m_log.error("registering this device: %1",
                        {platform::publicValue(describeError(std::current_exception()))});
        co_return;
    }
    if (!session.isCurrent())
        co_return;
    // The device is registered by now, so a failed reload of the list is just logged.
    try {
        DeviceList devices = co_await m_api->listDevices();
        if (session.isCurrent())
            setDevices(std::move(devices));
    } catch (...) {
        noteFailure(QStringLiteral("devices"));
    }
}

QCoro::Task<> AppModel::askPermissionAfterPlan() {
    if (!m_permissionAfterPlan || m_phase != Phase::ready || !m_access || !m_access->active)
        co_return;
    // Cleared before the first wait, so that a second call made meanwhile returns at once and the
    // question comes once.
    m_permissionAfterPlan = false;
    // A signed-out window shows no prompt: a way out may end while the tunnel answers.
    const SessionTicket session = sessionTicket();
    const bool installed = co_await m_tunnel->isInstalled();
    if (!session.isCurrent() || installed)
        co_return;
    const bool awaiting = co_await m_tunnel->isAwaitingApproval();
    if (!session.isCurrent())
        co_return;
    setAwaitingApproval(awaiting);
    setPhase(Phase::needsPermission);
}

QCoro::Task<> AppModel::allowVPN() {
    const QPointer<AppModel> self(this);
    // The system may ask the person for long: a way out meanwhile leaves the window signed out.
    const SessionTicket session = sessionTicket();
    try {
        co_await m_tunnel->install();
    } catch (...) {
        // The error still reaches the caller. The phase isn't touched, so the permission step
        // stays open for another try.
        if (self)
            setAwaitingApproval(false);
        throw;
    }
    if (!session.isCurrent())
        co_return;
    setPhase(Phase::ready);
    setAwaitingApproval(false);
}

void AppModel::skipPermission() {
    // Moves on without installing anything.
    setPhase(Phase::ready);
}

void AppModel::askNotificationPermission() {
    if (m_notifier.asked())
        return;
    // Set before the request is made and whatever its answer, so the person is asked once.
    m_notifier.setAsked(true);
    // Outside an application bundle there is nobody to ask.
    if (!userNotificationCenter())
        return;
    launch(m_notifier.requestAuthorization(), this);
}

// The loops wait on the model's own timers, so that nothing waits on after the model or a reset.

QCoro::Task<> AppModel::statusStep(ModelTask task) {
    const QPointer<AppModel> self(this);
    co_await pollStatus();
    if (self && !task.isCancelled())
        m_statusTimer->start(std::chrono::seconds(1));
}

QCoro::Task<> AppModel::refreshStep(ModelTask task) {
    const QPointer<AppModel> self(this);
    co_await refresh();
    if (self && !task.isCancelled())
        m_refreshTimer->start(refreshInterval);
}

// Can be called again at any time: the old loop is cancelled and a new one begins with an
// immediate poll.
void AppModel::startStatusWatch() {
    if (m_statusTask)
        m_statusTask->cancel();
    m_statusTask = ModelTask();
    if (!m_statusTimer) {
        m_statusTimer = m_clock->makeTimer();
        m_statusTimer->setSingleShot(true);
        // Connected once, when the timer is made, as each further connection would add a step per
        // timeout. The handler looks up the task when it fires and so serves whichever loop is
        // current.
        QObject::connect(m_statusTimer.get(), &ClockTimer::timeout, this, [this] {
            if (m_statusTask && !m_statusTask->isCancelled())
                launch(statusStep(*m_statusTask), this);
        });
    }
    // A timeout still pending from the old loop would start a second chain of steps beside the one
    // launched here.
    m_statusTimer->stop();
    launch(statusStep(*m_statusTask), this);
}

// The first refresh of the loop comes a whole interval after it starts.
void AppModel::startRefreshLoop() {
    if (m_refreshTask)
        m_refreshTask->cancel();
    m_refreshTask = ModelTask();
    if (!m_refreshTimer) {
        m_refreshTimer = m_clock->makeTimer();
        m_refreshTimer->setSingleShot(true);
        QObject::connect(m_refreshTimer.get(), &ClockTimer::timeout, this, [this] {
            if (m_refreshTask && !m_refreshTask->isCancelled())
                launch(refreshStep(*m_refreshTask), this);
        });
    }
    m_refreshTimer->start(refreshInterval);
}

// Skipped during the launch, when startSession() takes care of the tunnel and the configuration
// request itself. The steps run one after another, and the model's existence is checked before
// each further one because they all use its members.
QCoro::Task<> AppModel::appDidBecomeActive() {
    if (m_phase == Phase::launching)
        co_return;
    const QPointer<AppModel> self(this);
    co_await checkStartFailures();
    if (!self)
        co_return;
    co_await syncWithSystemTunnel();
    if (!self)
        co_return;
    co_await handleConfigRequest();
    if (!self)
        co_return;
    co_await checkWiFiTrust();
    if (!self)
        co_return;
    co_await reloadLocationsIfStale();
    if (!self)
        co_return;
    co_await m_notifications->refreshPermission();
    if (!self)
        co_return;
    co_await m_notifications->reload();
    if (!self)
        co_return;
    co_await m_protection->refreshRecentBlocksIfShown();
}

QCoro::Task<> AppModel::resetSession() {
    // Raised before the first wait, so that replies still on their way are no longer taken for
    // this session's.
    ++m_sessionGeneration;
    for (std::optional<ModelTask>* task : {&m_exitCheckTask, &m_refreshTask, &m_startingWatchTask})
        if (*task)
            (*task)->cancel();
    m_startingWatchTask.reset();
    m_locationsFetchedAt = distantPast;
    for (std::optional<ModelTask>* task : {&m_statusTask, &m_connectTask})
        if (*task)
            (*task)->cancel();
    // The timers exist only once their loops have been started, so a reset during an unfinished
    // start may find none.
    for (ClockTimer* timer : {m_statusTimer.get(), m_refreshTimer.get()})
        if (timer)
            timer->stop();

    const QPointer<AppModel> self(this);
    co_await m_tunnel->forgetSecrets();
    if (!self)
        co_return;
    // Comes after the extension has forgotten its secrets, the same order as in signOut().
    if (connectionState().isActive())
        disconnect();

    // From here to setPhase() nothing waits, so no coroutine is resumed halfway by a wait here.
    // The signed-out phase is set last, when the old account's data is gone from the model.
    setUser(std::nullopt);
    setSubscription(std::nullopt);
    setDeviceID(std::nullopt);
    setDevices(DeviceList{{}, 0, 5});
    setFetchedLocations({});
    setDedicatedIPs({});
    setTeams({});
    setSessions({});
    setTeamMembers({});
    setTeamMembersFailed({});
    setMfa(std::nullopt);
    setRecoveryCodeSetSize(std::nullopt);
    setDataExport(std::nullopt);
    setAccess(std::nullopt);
    setReferral(std::nullopt);
    setReferralFailed(false);
    setLoadError(std::nullopt);
    setRefreshError(std::nullopt);
    setTunnelStatus(std::nullopt);
    setExitCheck(std::nullopt);
    setSwitchFailure(std::nullopt);
    setTarget(std::nullopt);
    m_preferences->setLastTarget(std::nullopt);
    m_preferences->setPinnedDedicatedIPs({});
    m_preferences->setRecents({});
    setMachine(ConnectionMachine());
    m_notifications->signOut();
    m_protection->reset();
    m_smartLocation->reset();
    // The exported file holds the account's data and would otherwise outlast the session on disk.
    removeDataExportFiles();
    m_billingHost->sessionEnded();
    setScreen(Screen::connect);
    setPhase(Phase::signedOut);
    // Given to the keychain worker before anything a next session stores.
    QCoro::Task<> removing = removeSecret(m_secrets, Secret::deviceConfigToken);
    try {
        co_await std::move(removing);
    } catch (...) {
        if (self)
            noteFailure(m_log, QStringLiteral("configuration token removal"));
    }
}

// Tries all four items even if one fails, so that as little as possible remains. One failure is
// enough to set the flag, which makes the next registration try again first.
QCoro::Task<> AppModel::forgetDeviceIdentity() {
    const QPointer<AppModel> self(this);
    bool failed = false;
    for (Secret secret :
         {Secret::devicePrivateKey, Secret::deviceID, Secret::deviceConfigToken, Secret::deviceOwner}) {
        try {
            co_await removeSecret(m_secrets, secret);
        } catch (...) {
            failed = true;
            if (self)
                m_log.error("deleting %1: %2",
                            {platform::publicValue(rawValue(secret)),
                             platform::publicValue(describeError(std::current_exception()))});
        }
        // The preferences are reached through the model, so without it the flag can't be updated.
        if (!self)
            co_return;
    }
    if (failed)
        m_preferences->defaults().set(true, pendingForgetKey);
    else
        m_preferences->defaults().removeObject(pendingForgetKey);
}

QCoro::Task<> AppModel::retryForgettingDeviceIdentity() {
    if (m_preferences->defaults().boolean(pendingForgetKey))
        co_await forgetDeviceIdentity();
}

} // namespace corvane
