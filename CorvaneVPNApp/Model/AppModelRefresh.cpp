/*
 * Loads what the model shows of the account and settles what follows from it. refresh() starts its
 * requests together, stores each part that arrived and gathers the errors of the others, so one
 * failure doesn't hold back the rest; a session error ends the session instead. Then the target,
 * the tunnel's settings, the registration and the configuration token are brought in line, in that
 * order, because the later steps use what the earlier ones stored. A renewed token goes to the
 * secret store first and from there to an active tunnel.
 */
#include "Model/AppModel.h"

#include "Model/FailureLog.h"

#include "Model/ErrorDescription.h"
#include "Protection/ProtectionModel.h"
#include "Tunnel/TunnelDriver.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionError.h"
#include "HTTP/ClientError.h"
#include "HTTP/Transport.h"
#include "Locale/ListFormat.h"
#include "Models/DevicePlacement.h"
#include "Secrets/SecretStore.h"
#include "Secrets/SecretsOnWorker.h"
#include "Tunnel/TunnelSecrets.h"

namespace corvane {

namespace {

// One part of a refresh: its value, or the error that replaced it. Never throws.
template <typename T> struct Outcome {
    // Exactly one of the two is set once capture() has finished. T may itself be optional: for the
    // subscription, a value holding an empty optional means the fetch worked and there is none.
    std::optional<T> value;
    std::exception_ptr error;
};

// Turning the exception into a result lets refresh() wait for every part. Otherwise the first
// failure would leave it, and the replies that did arrive would be lost.
template <typename T> QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task) {
    Outcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// An exception_ptr shows its type only when rethrown. It must not be null, which holds here
// because the errors come from capture()'s catch.
bool isSessionError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SessionError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Counts the running refreshes so that the indicator goes off with the last one, on every path.
class RunningRefresh {
public:
    RunningRefresh(AppModel& model, int& running) : m_model(&model), m_running(&running) {
        // With two overlapping refreshes the counter goes 1, 2, 1, 0, and the indicator goes off
        // only at the 0.
        ++*m_running;
        m_model->setRefreshing(true);
    }
    // The counter is the model's: a model gone meanwhile took it along.
    ~RunningRefresh() {
        // The model is tested first: the counter is one of its members, so the pointer to it
        // dangles once the model is gone.
        if (m_model && --*m_running == 0)
            m_model->setRefreshing(false);
    }
    // A copy would count down a second time for a single count up.
    RunningRefresh(const RunningRefresh&) = delete;
    RunningRefresh& operator=(const RunningRefresh&) = delete;

private:
    QPointer<AppModel> m_model;
    int* m_running;
};

} // namespace

QCoro::Task<> AppModel::refresh() {
    const QPointer<AppModel> self(this);
    const SessionTicket session = sessionTicket();
    // Lives in the coroutine's frame, so the indicator stays on through the registration and token
    // steps at the end, and also goes off after an early return.
    const RunningRefresh running(*this, m_refreshesRunning);

    // All eight are in flight at once: the tasks start when they are made.
    QCoro::Task<Outcome<DeviceList>> devicesTask = capture(m_api->listDevices());
    QCoro::Task<Outcome<QList<Location>>> locationsTask = capture(m_api->listLocations());
    QCoro::Task<Outcome<QList<DedicatedIP>>> dedicatedTask = capture(m_api->listDedicatedIps());
    QCoro::Task<Outcome<QList<Team>>> teamsTask = capture(m_api->listTeams());
    QCoro::Task<Outcome<MfaOverview>> mfaTask = capture(m_api->getMfa());
    QCoro::Task<Outcome<QList<SignedInSession>>> sessionsTask = capture(m_api->listSessions());
    QCoro::Task<Outcome<Access>> accessTask = capture(m_api->getAccess());
    QCoro::Task<Outcome<std::optional<Subscription>>> subscriptionTask = capture(m_api->getSubscription());

    // The order of these waits doesn't matter. With one reply after one second and another after
    // three, the whole takes about three, not four.
    Outcome<DeviceList> devices = co_await std::move(devicesTask);
    Outcome<QList<Location>> locations = co_await std::move(locationsTask);
    Outcome<QList<DedicatedIP>> dedicated = co_await std::move(dedicatedTask);
    Outcome<QList<Team>> teams = co_await std::move(teamsTask);
    Outcome<MfaOverview> mfa = co_await std::move(mfaTask);
    Outcome<QList<SignedInSession>> sessions = co_await std::move(sessionsTask);
    Outcome<Access> access = co_await std::move(accessTask);
    Outcome<std::optional<Subscription>> subscription = co_await std::move(subscriptionTask);
    // One test is enough for the stores that follow, as there is no wait between them.
    if (!session.isCurrent())
        co_return;

    QStringList names;
    QList<std::exception_ptr> errors;
    const auto failed = [&names, &errors](const QString& name, std::exception_ptr error) {
        // A part is named once however many of its fetches failed.
        if (!names.contains(name))
            names.append(name);
        errors.append(error);
    };
    if (devices.value)
        setDevices(std::move(*devices.value));
    else
        failed(QStringLiteral("devices"), devices.error);
    if (locations.value) {
        setFetchedLocations(std::move(*locations.value));
        // Read by reloadLocationsIfStale(), which leaves a fresh list alone.
        m_locationsFetchedAt = m_clock->now();
        watchStartingLocation();
    } else {
        failed(QStringLiteral("locations"), locations.error);
    }
    if (dedicated.value)
        setDedicatedIPs(std::move(*dedicated.value));
    else
        failed(QStringLiteral("dedicated IPs"), dedicated.error);
    if (teams.value)
        setTeams(std::move(*teams.value));
    else
        failed(QStringLiteral("teams"), teams.error);
    if (mfa.value)
        setMfa(std::move(*mfa.value));
    else
        failed(QStringLiteral("security"), mfa.error);
    if (sessions.value)
        setSessions(std::move(*sessions.value));
    else
        failed(QStringLiteral("sessions"), sessions.error);
    if (access.value)
        setAccess(std::move(*access.value));
    else
        failed(QStringLiteral("plan"), access.error);
    // Tests the outer optional only, so an account without a subscription is stored as such and
    // not named as a failure.
    if (subscription.value)
        setSubscription(std::move(*subscription.value));
    else
        failed(QStringLiteral("plan"), subscription.error);

    // Read before the next line overwrites it; the comparison further down needs the old value. If
    // the access couldn't be loaded, the one held from before decides, and with none the answer is
    // not free.
    const bool wasOnFree = m_wasOnFree;
    setWasOnFree(m_access && m_access->freeTier);

    for (const std::exception_ptr& error : errors)
        if (isSessionError(error)) {
            // The service no longer takes this sign-in: the sign-in screen says so.
            setSessionEndReason(FailureReason::signedOut);
            // The reset is the last step on this path: going on would choose a target and register
            // a device for a session that has ended.
            co_await resetSession();
            co_return;
        }

    // A refresh without errors also clears the text left by an earlier one.
    setRefreshError(errors.isEmpty() ? std::nullopt
                                     : std::optional<QString>(refreshFailureText(names, errors)));

    // With either list missing, canConnect() would judge by old or empty data, so a target isn't
    // given up for that reason.
    const bool listsFailed =
        names.contains(QStringLiteral("locations")) || names.contains(QStringLiteral("dedicated IPs"));
    const ConnectionState& state = connectionState();
    const bool idle = state.is<ConnectionState::Failed>() || state.is<ConnectionState::Disconnected>();
    // A missing or locked target is replaced in any state. One that merely can't be connected to
    // is replaced only while idle, so a running connection keeps its target.
    if (!m_target || isLocked(*m_target))
        setTarget(fallbackTarget());
    else if (!listsFailed && idle && !canConnect(*m_target))
        setTarget(fallbackTarget());
    // The free tier allows no connect-on-demand: the tunnel's settings follow the plan.
    if (m_wasOnFree != wasOnFree)
        pushSettings(false);

    // Registration comes before the token, because refreshConfigToken() returns at once while
    // there is no device id.
    co_await registerWhenAllowed();
    if (!self)
        co_return;
    co_await askPermissionAfterPlan();
    if (!self)
        co_return;
    co_await refreshConfigToken(false);
    if (!self)
        co_return;
    co_await loadProtectionPlans();
}

// The protection settings show the plans to a person on a paid plan whose access doesn't say
// whether the ad filter is included.
QCoro::Task<> AppModel::loadProtectionPlans() {
    // Plans already held are not loaded again. If the request fails they stay empty, so the next
    // refresh tries once more.
    if (!m_access || m_access->adFilterAllowed || m_access->source != Access::Source::personalPlan ||
        m_access->freeTier || !m_protection->plans().isEmpty())
        co_return;
    const SessionTicket session = sessionTicket();
    const QPointer<AppModel> self(this);
    QList<Plan> plans;
    try {
        plans = co_await m_api->listPlans();
    } catch (...) {
        co_return;
    }
    if (!session.isCurrent())
        co_return;
    m_protection->setPlans(std::move(plans));
}

QString AppModel::refreshFailureText(const QStringList& names, const QList<std::exception_ptr>& errors) {
    // A single offline error decides the text, however many other parts failed.
    for (const std::exception_ptr& error : errors)
        if (isOffline(error))
            return QStringLiteral("You're offline. Showing what was last loaded.");
    // Counted in failed fetches: both plan fetches failing count twice.
    if (std::max(names.size(), errors.size()) > 4)
        return QStringLiteral("CorvaneVPN can't be reached right now. Showing what was last loaded.");
    return QStringLiteral("Couldn't load your ") + locale::formatList(names) + QStringLiteral(".");
}

bool AppModel::isOffline(std::exception_ptr error) {
    using platform::http::TransportError;
    const auto offline = [](const TransportError& failure) {
        // No network, or the connection dropped on the way; a refusal is the service's trouble.
        return failure.kind() == TransportError::Kind::notConnected ||
               failure.kind() == TransportError::Kind::connectionLost;
    };
    try {
        std::rethrow_exception(error);
    } catch (const TransportError& failure) {
        return offline(failure);
    } catch (const platform::http::ClientError& failure) {
        // A client error can wrap the transport failure that caused it; without such a cause it
        // doesn't count as offline.
        const TransportError* cause = failure.underlyingErrorAs<TransportError>();
        return cause && offline(*cause);
    } catch (...) {
        return false;
    }
}

QCoro::Task<> AppModel::reloadLocationsIfStale() {
    const SessionTicket session = sessionTicket();
    if (m_phase != Phase::ready && m_phase != Phase::needsPermission)
        co_return;
    // A list 29 seconds old is kept and one of 30 is loaded again. A failed load leaves the time
    // as it was, so the next call may try at once.
    if (m_locationsFetchedAt.secsTo(m_clock->now()) < 30)
        co_return;
    const QPointer<AppModel> self(this);
    QList<Location> list;
    try {
        list = co_await m_api->listLocations();
    } catch (...) {
        co_return;
    }
    if (!session.isCurrent())
        co_return;
    setFetchedLocations(std::move(list));
    m_locationsFetchedAt = m_clock->now();
    watchStartingLocation();
}

QCoro::Task<> AppModel::refreshConfigToken(bool force) {
    if (!m_deviceID)
        co_return;
    // Copied because the member can change during the waits below, while the token must be issued
    // for the device this call began with.
    const QString deviceID = *m_deviceID;
    const QPointer<AppModel> self(this);
    // Taken before the first wait: a way out that begins during it ends this renewal too.
    const SessionTicket session = sessionTicket();
    std::optional<DeviceConfigToken> stored;
    try {
        if (const std::optional<QByteArray> bytes = co_await readSecret(m_secrets, Secret::deviceConfigToken))
            stored = DeviceConfigToken::fromJsonData(*bytes);
    } catch (...) {
        if (self)
            noteFailure(m_log, QStringLiteral("stored configuration token"));
    }
    if (!session.isCurrent())
        co_return;
    // A stored token that is absent or couldn't be read counts as due for renewal. With force,
    // even one that is still good is replaced.
    if (!force && stored && !stored->needsRenewal(m_clock->now()))
        co_return;

    try {
        const DeviceConfigToken token = co_await m_api->issueDeviceConfigToken(deviceID);
        if (!session.isCurrent())
            co_return;
        // Must finish before the secrets are read below: they come from the same store, and the
        // tunnel would otherwise be sent the old token.
        co_await writeSecret(m_secrets, token.jsonData(), Secret::deviceConfigToken);
    } catch (...) {
        if (self)
            m_log.error("config token: %1", {platform::publicValue(describeError(std::current_exception()))});
        co_return;
    }
    // Without an active connection there is nothing to update, and the new token simply stays in
    // the store.
    if (!self || !connectionState().isActive())
        co_return;
    std::optional<TunnelSecrets> secrets;
    try {
        secrets = co_await readTunnelSecrets(m_secrets);
    } catch (...) {
        noteFailure(QStringLiteral("device secrets for the extension"));
        co_return;
    }
    // A way out that began meanwhile has told the extension to forget them: they stay here.
    if (!session.isCurrent() || !secrets)
        co_return;
    try {
        co_await m_tunnel->send(std::move(*secrets));
    } catch (...) {
        // Only noted: the renewal itself has succeeded, and the token remains stored.
        noteFailure(QStringLiteral("secrets for the extension"));
    }
}

} // namespace corvane
