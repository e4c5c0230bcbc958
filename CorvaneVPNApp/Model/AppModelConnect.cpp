/*
 * Carries a connect attempt from the chosen target to a started tunnel, and keeps the location
 * list fresh while a place is still starting. connectBody settles on a location, has the API issue
 * a device config, reads the device secrets and then takes a turn in the tunnel command queue to
 * start. The model may be gone or overtaken after an await, so the attempt compares its own task,
 * tunnel generation and session ticket with the current ones before it touches shared state. A
 * failure becomes an event for the state machine, leaves a running tunnel where it was, or leads
 * to another try when the location is starting.
 */
#include "Model/AppModel.h"

#include "Model/FailureLog.h"

#include "Model/ConnectFailure.h"
#include "Model/ErrorDescription.h"
#include "Preferences/Preferences.h"
#include "SignIn/TaskCancelled.h"
#include "SmartLocation/SmartLocationModel.h"
#include "Tunnel/TunnelDriver.h"

#include "Facade/CorvaneVPNAPI.h"
#include "Problems/APIProblem.h"
#include "Secrets/SecretStore.h"
#include "Tasks/Launch.h"
#include "Tunnel/TunnelSecrets.h"

#include <QCoroSignal>

namespace corvane {

namespace {

// The budget is compared before the pause, so a try can still begin a little past it: at 179
// seconds the loop sleeps 5 more and asks again at about 184, and the next check then ends it.
constexpr qint64 startingBudgetSeconds = 180;
constexpr std::chrono::seconds startingRetryPause{5};
constexpr std::chrono::seconds startingWatchPause{5};
// Attempts count from 0, so 35 allows 36 polls. With a 5 second pause before each, that is 180
// seconds plus the time the requests take, in step with the connect budget above.
constexpr int startingWatchLastAttempt = 35;
constexpr qint64 defaultColdStartSeconds = 90;

// The queued start: it refuses, as cancelled, once a newer connect, a disconnect or a stop has
// moved the generation on, so that an overtaken attempt never starts the tunnel. A way out begun
// while it waited has told the extension to forget the secrets it carries.
QCoro::Task<> startQueued(QPointer<AppModel> model, qint64 generation, SessionTicket session,
                          std::shared_ptr<TunnelDriver> tunnel, DeviceConfig config, ConnectTarget target,
                          TunnelOptions options, TunnelSecrets secrets) {
    if (!model || model->tunnelGeneration() != generation || !session.isCurrent())
        throw TaskCancelled();
    co_await tunnel->start(std::move(config), std::move(target), std::move(options), std::move(secrets));
}

// False for an empty list, so a refresh that returns no locations also ends the watch.
bool anyStarting(const QList<Location>& locations) {
    return std::any_of(locations.begin(), locations.end(), [](const Location& location) {
        return location.capacity == Location::Capacity::starting;
    });
}

} // namespace

// Free accounts get auto-connect and on-demand switched off here, whatever the preference says;
// the stored preference itself stays as it was. The values are a snapshot, so a later change has
// to be pushed to the tunnel separately.
TunnelOptions AppModel::tunnelOptions() const {
    const bool free = isFree();
    return TunnelOptions{
        .killSwitch = m_preferences->killSwitch(),
        .allowLocalNetwork = m_preferences->allowLocalNetwork(),
        .useCorvaneDNS = m_preferences->useCorvaneDNS(),
        .autoConnect = m_preferences->autoConnect() && !free,
        .trustedNetworks = m_preferences->trustedNetworks(),
        .onDemandAllowed = !free,
        .showRecentBlocks = m_preferences->showRecentBlocks(),
    };
}

// Waits for a turn in m_tunnelCommands, which also carries stops and settings pushes.
// syncWithSystemTunnel reads the pending count of the same queue to tell the model's own work from
// outside changes.
QCoro::Task<> AppModel::runTunnelCommand(std::function<QCoro::Task<>()> operation) {
    co_await performQueued<void>(m_tunnelCommands, std::move(operation));
}

// Only a service out of reach says nothing about the place or the account: the running tunnel
// still serves, so the move fails alone.
bool AppModel::keepsRunningTunnel(FailureReason reason) {
    return reason == FailureReason::serviceUnavailable || reason == FailureReason::noNetwork;
}

// Undoes what connect() changed before the attempt: the machine, the target and the connected
// location come back from the snapshot taken there. The failure is stored beside the state, with
// the place that was wanted, instead of going through handle(), which would stop the tunnel.
void AppModel::keepRunningTunnel(const SwitchOrigin& origin, const ConnectTarget& wanted,
                                 FailureReason reason) {
    m_log.notice("the move to another place failed; the connection stays where it was");
    // No restart will follow. Left set, the flag would make syncWithSystemTunnel ignore the
    // system's reports.
    m_restartingTunnel = false;
    m_connectedLocationCode = origin.locationCode;
    setMachine(origin.machine);
    setTarget(origin.target);
    setSwitchFailure(SwitchFailure{reason, wanted});
}

// Each pass of the loop asks for a config and, if one comes, starts the tunnel with it and
// returns. The caller has already raised the generation and put the machine into its new state;
// origin is set when a tunnel carrying traffic is being moved.
QCoro::Task<> AppModel::connectBody(ConnectTarget target, QString deviceID, ModelTask task,
                                    std::optional<SwitchOrigin> origin) {
    const QPointer<AppModel> self(this);
    // Kept because a smart target is replaced below by the location chosen for it, while a failed
    // move must report what was asked for.
    const ConnectTarget wanted = target;
    const qint64 generation = m_tunnelGeneration;
    // A way out that begins meanwhile has told the extension to forget the secrets.
    const SessionTicket session = sessionTicket();
    const QDateTime startedAt = m_clock->now();
    // The test of self comes first and short-circuits, so the members behind this are not read
    // once the model is destroyed.
    const auto superseded = [&self, &task, this, generation, &session] {
        return !self || task.isCancelled() || generation != m_tunnelGeneration || !session.isCurrent();
    };

    if (target.isSmart()) {
        // The token renewal runs beside the choice; both tasks are under way once made.
        QCoro::Task<> renewing = refreshConfigToken(false);
        QCoro::Task<std::optional<Location>> choosing =
            m_smartLocation->choose(m_fetchedLocations, m_access && m_access->freeTier);
        const std::optional<Location> chosen = co_await std::move(choosing);
        // The renewal is awaited before any way out, so it has finished whether or not a location
        // was found.
        co_await std::move(renewing);
        if (superseded())
            co_return;
        if (!chosen) {
            handle(ConnectionEvent::failed(FailureReason::locationUnavailable));
            co_return;
        }
        target = ConnectTarget::location(chosen->code);
    }
    const QString code = target.locationCode();
    // Set before the config is issued; keepRunningTunnel puts the former code back if the move
    // fails. recheckSmartLocation uses it to know which place a smart target stands for.
    m_connectedLocationCode = code;
    if (task.isCancelled())
        co_return;

    // Only a location that is still starting reaches the end of the body and goes round again;
    // every other outcome returns.
    for (;;) {
        std::exception_ptr error;
        // Marks the point after which a failure no longer leaves the old connection showing, even
        // for a lost network.
        bool issued = false;
        try {
            const DeviceConfig config =
                co_await m_api->issueDeviceConfig(deviceID, code, target.dedicatedIPID());
            // The generation is not compared here: an overtaken attempt goes on to the queue,
            // where startQueued refuses it with TaskCancelled.
            if (!self || !session.isCurrent())
                co_return;
            issued = true;
            std::optional<TunnelSecrets> secrets = co_await readTunnelSecrets(m_secrets);
            if (!self || !session.isCurrent())
                co_return;
            if (!secrets) {
                m_log.error("no device key to hand the extension");
                if (!superseded())
                    handle(ConnectionEvent::failed(FailureReason::tunnelStartFailed));
                co_return;
            }
            // The options are read when this command is built, not when its turn comes. The copies
            // in the lambda let it run without reaching into the model, apart from the guarded
            // generation check.
            const std::function<QCoro::Task<>()> start = [self, generation, session, tunnel = m_tunnel,
                                                          config, target, options = tunnelOptions(),
                                                          secrets = *secrets] {
                return startQueued(self, generation, session, tunnel, config, target, options, secrets);
            };
            co_await runTunnelCommand(start);
            if (!self || generation != m_tunnelGeneration)
                co_return;
            m_requestedConfig = config;
            // Until the extension reports for itself, this status shows a connecting tunnel with
            // the exit IP the config already names.
            TunnelStatus provisional;
            provisional.state = ConnectionState::connecting();
            provisional.exitIP = config.exitIP;
            setTunnelStatus(provisional);
            // A cancelled attempt leaves the flag alone, since it may now belong to the connect
            // that replaced it.
            if (!task.isCancelled())
                m_restartingTunnel = false;
            co_return;
        } catch (...) {
            // C++ forbids co_await inside a handler, and the retry below has to sleep, so the
            // exception is carried out of the block and judged there.
            error = std::current_exception();
        }
        if (!self)
            co_return;

        const ConnectFailure failure = ConnectFailure::from(error, superseded());
        if (!failure.logLine.isEmpty()) {
            if (failure.logAsError)
                m_log.error("%1", {platform::publicValue(failure.logLine)});
            else
                m_log.notice("%1", {platform::publicValue(failure.logLine)});
        }
        switch (failure.effect) {
        case ConnectFailure::Effect::silent:
            co_return;
        case ConnectFailure::Effect::failed:
            // A move from a connected tunnel that meets serviceUnavailable before a config is
            // issued keeps the old connection. The same reason after that point, or without an
            // origin, shows as a failure.
            if (origin && !issued && keepsRunningTunnel(failure.reason))
                keepRunningTunnel(*origin, wanted, failure.reason);
            else
                handle(ConnectionEvent::failed(failure.reason));
            co_return;
        case ConnectFailure::Effect::locationStarting:
            break;
        }

        const std::optional<Location> starting = location(code);
        // The country is shown as the name, or the plain word when the code is no longer in the
        // list. A problem without an estimate counts down from 90 seconds.
        handle(ConnectionEvent::locationStarting(ConnectionState::ColdStart{
            .locationName = starting ? starting->country : QStringLiteral("location"),
            .estimatedSeconds = failure.problem->estimatedSeconds.value_or(defaultColdStartSeconds),
        }));
        const QDateTime now = m_clock->now();
        // Sent at once so that the machine can apply its time-outs to the current moment before
        // the loop decides on another try.
        handle(ConnectionEvent::tick(now));
        // Past the budget the machine's own time-outs decide what shows.
        if (startedAt.secsTo(now) >= startingBudgetSeconds)
            co_return;
        // The events just handled may have ended the wait, and a retry would then start a tunnel
        // behind a state that shows none.
        const ConnectionState& state = connectionState();
        if (state.is<ConnectionState::Failed>() || state.is<ConnectionState::Disconnected>())
            co_return;
        co_await m_clock->sleep(startingRetryPause, this);
        if (superseded())
            co_return;
    }
}

// Clears the old error first, then registers and, on success, reloads the model. A failure ends as
// a load error for the person to read.
QCoro::Task<> AppModel::retryDeviceRegistration() {
    setLoadError(std::nullopt);
    const QPointer<AppModel> self(this);
    std::exception_ptr error;
    try {
        co_await registerDeviceIfNeeded();
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (!error) {
        co_await refresh();
        co_return;
    }
    try {
        // Rethrown to sort it by type, once the model is known to be alive. An API problem with a
        // known reason gets that reason's title and message, one without gets the device text, and
        // anything else is logged and shown as a connection trouble.
        std::rethrow_exception(error);
    } catch (const APIProblem& problem) {
        if (const std::optional<FailureReason> reason = failureReasonFromProblem(problem))
            setLoadError(corvane::title(*reason) + QStringLiteral(". ") + message(*reason));
        else
            setLoadError(QStringLiteral("This ") + m_platform.deviceNoun +
                         QStringLiteral(" couldn't be added to your profile. Try again in a minute."));
    } catch (...) {
        m_log.error("registering this device: %1", {platform::publicValue(describeError(error))});
        setLoadError(QStringLiteral("Couldn't reach CorvaneVPN. Check your connection and try again."));
    }
}

// Can be called after any change of the list: a watch under way or a list with nothing starting
// makes it a no-op.
void AppModel::watchStartingLocation() {
    if (m_startingWatchTask || !anyStarting(locations()))
        return;
    // Set before the launch, so a call made while the body begins finds a watch already there.
    m_startingWatchTask = ModelTask();
    launch(startingWatchBody(*m_startingWatchTask), this);
}

// Sleeps before each request, as the list that set off the watch is still fresh. A failed request
// is noted and uses up an attempt, but the polling goes on.
QCoro::Task<> AppModel::startingWatchBody(ModelTask task) {
    const QPointer<AppModel> self(this);
    for (int attempt = 0;; ++attempt) {
        co_await m_clock->sleep(startingWatchPause, this);
        if (!self || task.isCancelled())
            break;
        try {
            QList<Location> list = co_await m_api->listLocations();
            if (self && !task.isCancelled()) {
                setFetchedLocations(std::move(list));
                m_locationsFetchedAt = m_clock->now();
            }
        } catch (...) {
            noteFailure(QStringLiteral("locations while a location starts"));
        }
        if (!self || task.isCancelled() || !anyStarting(locations()) || attempt == startingWatchLastAttempt)
            break;
    }
    // A reset meanwhile may have started a watch of its own; that one stays.
    if (self && m_startingWatchTask && *m_startingWatchTask == task)
        m_startingWatchTask.reset();
}

} // namespace corvane
