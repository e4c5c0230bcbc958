/*
 * Takes the app from its start to a running session or the signed-out phase, and rechecks the
 * Wi-Fi and the smart location when the network changes. launchBody first clears away a tunnel
 * that keeps failing to start, then loads the secrets and the session and asks the service who is
 * signed in. An unreachable service leaves a launch error, which opens the way for retryLaunch.
 * The path monitor runs beside the launch, and changes that come too early are remembered in
 * m_pathChangeMissed until checkMissedPathChange replays them.
 */
#include "Model/AppModel.h"

#include "Preferences/Preferences.h"
#include "SmartLocation/SmartLocationModel.h"
#include "TrustedNetworks/TrustNetworkError.h"
#include "Tunnel/TunnelDriver.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionError.h"
#include "Facade/Session/SessionStore.h"
#include "Network/NetworkManagerPathMonitor.h"
#include "Problems/APIProblem.h"
#include "Secrets/SecretsOnWorker.h"
#include "Tasks/Launch.h"

#include <utility>

namespace corvane {

namespace {

const QString launchFailure =
    QStringLiteral("Couldn't reach CorvaneVPN. Check your connection and try again.");

QCoro::Task<> settle(CommandHandle handle) {
    co_await handle;
}

// The model is tested again between the two checks, as it may be destroyed while the first one
// waits.
QCoro::Task<> afterPathChange(QPointer<AppModel> model) {
    if (!model)
        co_return;
    co_await model->checkWiFiTrust();
    if (!model)
        co_return;
    co_await model->recheckSmartLocation();
}

// The network of a warning; none for the verdicts that are no warning.
std::optional<WiFiNetwork> warnedNetwork(const WiFiTrust& trust) {
    if (const auto* unfamiliar = std::get_if<WiFiTrust::UnfamiliarRouter>(&trust.value))
        return unfamiliar->network;
    if (const auto* lost = std::get_if<WiFiTrust::LostSecurity>(&trust.value))
        return lost->network;
    return std::nullopt;
}

} // namespace

void AppModel::start() {
    startLaunch();
    startPathMonitor();
}

void AppModel::startLaunch() {
    // The task is never cleared here, so a second start() doesn't launch twice.
    if (m_launchTask)
        return;
    m_launchTask = ModelTask();
    launch(launchBody(), this);
}

void AppModel::retryLaunch() {
    if (m_phase != Phase::launching)
        return;
    // A task without an error is a launch still under way, because launchBody clears the error
    // when it begins.
    if (m_launchTask && !m_launchError)
        return;
    m_launchTask = ModelTask();
    launch(launchBody(), this);
}

QCoro::Task<> AppModel::launchBody() {
    const QPointer<AppModel> self(this);
    setLaunchError(std::nullopt);
    // Comes before anything that needs the network, so a tunnel that keeps failing is stopped even
    // if the sign-in check then fails.
    co_await checkStartFailures();
    if (!self)
        co_return;
    // Every secret is read once on the keychain worker, so that the questions below and the
    // session's reads are answered without a wait for the Secret Service.
    co_await preloadSecrets(m_secrets);
    if (!self)
        co_return;
    co_await m_api->session()->load();
    if (!self)
        co_return;
    if (!m_api->session()->isSignedIn()) {
        co_await enterSignedOut();
        co_return;
    }
    // Carries the verdict out of the handlers, where co_await isn't allowed; enterSignedOut is
    // awaited after them.
    bool signedOut = false;
    try {
        co_await m_api->session()->refresh();
        User user = co_await m_api->getMe();
        if (!self)
            co_return;
        setUser(std::move(user));
    } catch (const SessionError&) {
        signedOut = true;
    } catch (const APIProblem& problem) {
        // A 401 means the session is no longer accepted and leads to the signed-out phase. Any
        // other status, such as 503, says nothing about the session, so it is kept and the launch
        // can be tried again.
        if (problem.status != 401) {
            if (self)
                setLaunchError(launchFailure);
            co_return;
        }
        signedOut = true;
    } catch (const ContextDestroyed&) {
        // Passed on before the catch-all below can turn it into a launch error.
        throw;
    } catch (...) {
        if (self)
            setLaunchError(launchFailure);
        co_return;
    }
    if (!self)
        co_return;
    if (signedOut) {
        co_await enterSignedOut();
        co_return;
    }
    co_await startSession();
}

void AppModel::startPathMonitor() {
    if (m_pathMonitor)
        return;
    m_pathMonitor = m_platform.makePathMonitor ? m_platform.makePathMonitor()
                                               : std::make_unique<platform::NetworkManagerPathMonitor>();
    // Connected before start(), so that the first path reported isn't lost.
    QObject::connect(m_pathMonitor.get(), &platform::PathMonitor::pathUpdated, this,
                     [this](const platform::NetworkPath&) { networkPathChanged(); });
    m_pathMonitor->start();
}

void AppModel::networkPathChanged() {
    // The checks judge nothing before a session is ready; the first path arrives while the launch
    // still runs, and the network may change while the person signs in.
    if (m_phase != Phase::ready && m_phase != Phase::needsPermission) {
        m_pathChangeMissed = true;
        return;
    }
    launch(afterPathChange(this), this);
}

void AppModel::checkMissedPathChange() {
    // Reads and clears the mark in one step, so several missed changes lead to one replay. If the
    // phase still isn't right, networkPathChanged sets the mark again.
    if (!std::exchange(m_pathChangeMissed, false))
        return;
    networkPathChanged();
}

// Compares the current Wi-Fi with the trusted networks and raises, replaces or clears the warning.
// No Wi-Fi, or a platform that can't tell, counts as no warning.
QCoro::Task<> AppModel::checkWiFiTrust() {
    if (m_phase != Phase::ready && m_phase != Phase::needsPermission)
        co_return;
    const QPointer<AppModel> self(this);
    std::optional<WiFiNetwork> network;
    if (m_platform.currentWiFi)
        network = co_await m_platform.currentWiFi();
    if (!self)
        co_return;
    std::optional<WiFiTrust> warning;
    if (network) {
        const WiFiTrust verdict = WiFiTrust::evaluate(*network, m_preferences->trustedNetworkList());
        if (warnedNetwork(verdict))
            warning = verdict;
    }
    // An unchanged warning ends here, so repeated path changes on the same network neither reset a
    // refusal shown beside it nor connect again.
    if (warning == m_suspectWiFi)
        co_return;
    setSuspectWiFi(warning);
    setTrustRefusal(std::nullopt);
    if (!warning)
        co_return;
    m_log.notice("trusted network %1 isn't the one trusted", {platform::privateValue(network->ssid)});
    const ConnectionState& state = connectionState();
    const bool idle = state.is<ConnectionState::Failed>() || state.is<ConnectionState::Disconnected>();
    // A suspect network is a reason to connect for those who chose auto-connect, but only from an
    // idle state. In needsPermission the warning shows without a connect.
    if (m_preferences->autoConnect() && idle && !connectBlocker() && m_phase == Phase::ready)
        connect();
}

// On success both the warning and any earlier refusal go; when the preferences refuse the network,
// the warning stays.
void AppModel::trustSuspectWiFi() {
    if (!m_suspectWiFi)
        return;
    if (const std::optional<WiFiNetwork> network = warnedNetwork(*m_suspectWiFi)) {
        try {
            m_preferences->trust(*network, m_clock->now());
        } catch (const TrustNetworkError&) {
            // Nothing was trusted, so the warning still stands, with the reason beside it.
            setTrustRefusal(QStringLiteral("An open network can't be trusted: anyone nearby can start "
                                           "one with the same name."));
            return;
        }
    }
    setTrustRefusal(std::nullopt);
    setSuspectWiFi(std::nullopt);
}

void AppModel::dismissSuspectWiFi() {
    setTrustRefusal(std::nullopt);
    setSuspectWiFi(std::nullopt);
}

// Applies to a connected smart target alone, since a place picked by hand is not to be
// second-guessed. The comparison starts from the location actually in use, and ends early if that
// has left the list.
QCoro::Task<> AppModel::recheckSmartLocation() {
    if (!m_target || !m_target->isSmart() || !connectionState().is<ConnectionState::Connected>() ||
        !m_connectedLocationCode)
        co_return;
    const std::optional<Location> current = location(*m_connectedLocationCode);
    if (!current)
        co_return;
    co_await m_smartLocation->lookForFasterLocation(*current, m_fetchedLocations,
                                                    m_access && m_access->freeTier);
}

// Overtakes any attempt before stopping: the task is cancelled and the generation raised, so a
// queued start refuses. The stop is then awaited, so that the launch goes on only after it.
QCoro::Task<> AppModel::checkStartFailures() {
    const QPointer<AppModel> self(this);
    const bool failing = co_await m_tunnel->startsKeepFailing();
    if (!self || !failing)
        co_return;
    if (m_connectTask)
        m_connectTask->cancel();
    setTunnelStatus(std::nullopt);
    ++m_tunnelGeneration;
    // Built before the await: GCC 12 frees a lambda inside a co_await expression twice.
    CommandHandle stopping = m_tunnelCommands.enqueue([tunnel = m_tunnel] { return tunnel->stop(); });
    co_await settle(std::move(stopping));
    if (!self)
        co_return;
    // An inactive state has no attempt to report as failed.
    if (connectionState().isActive())
        handle(ConnectionEvent::failed(FailureReason::tunnelStartFailed));
}

// The raised generation keeps a waiting start from running after the stop. The phase changes once
// the stop has had its turn, so the signed-out view doesn't appear while the tunnel is still being
// taken down.
QCoro::Task<> AppModel::enterSignedOut() {
    const QPointer<AppModel> self(this);
    ++m_tunnelGeneration;
    // Built before the await: GCC 12 frees a lambda inside a co_await expression twice.
    CommandHandle stopping = m_tunnelCommands.enqueue([tunnel = m_tunnel] { return tunnel->stop(); });
    co_await settle(std::move(stopping));
    if (self)
        setPhase(Phase::signedOut);
}

} // namespace corvane
