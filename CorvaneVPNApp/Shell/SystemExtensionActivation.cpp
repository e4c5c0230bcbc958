/*
 * Runs the tunnel extension program as a process of its own and reports the result to everyone who
 * asked for it. activate() joins the request in flight or launches one through run(), which awaits
 * perform() and passes its outcome to State::settle(). perform() probes for a running extension,
 * keeps it or asks it to quit, then starts the offered program and waits for its answer. The
 * activation and its request both hold the State object, whose ended flag tells a suspended
 * request that the activation is gone.
 */
#include "Shell/SystemExtensionActivation.h"

#include "Support/SharedOutcome.h"

#include <Bundle/Bundle.h>
#include <Log/Logger.h>
#include <Tasks/Launch.h>
#include <TunnelProvider/ExtensionLauncher.h>
#include <Updater/VersionOrder.h>

#include <QDeadlineTimer>
#include <QFileInfo>

#include <cerrno>
#include <signal.h>

namespace corvane {

namespace {

namespace launcher = platform::ExtensionLauncher;
using Kind = SystemExtensionActivation::RequestOutcome::Kind;

SystemExtensionActivation::RequestOutcome failed(int code, QString description) {
    return {Kind::failed, false, code, std::move(description)};
}

SystemExtensionActivation::RequestOutcome cancelled() {
    return {Kind::cancelled, false, ECANCELED,
            QStringLiteral("the activation ended before the request finished")};
}

// An expired deadline still gives 1 ms, so the launcher calls below don't receive a zero or
// negative time.
std::chrono::milliseconds left(const QDeadlineTimer& deadline) {
    return std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime()));
}

SystemExtensionActivation::RequestOutcome refusedDevelopment() {
    return failed(EPERM, QStringLiteral("a development tunnel extension answered; this build runs only the "
                                        "product's extension"));
}

} // namespace

struct SystemExtensionActivation::State {
    QString logSubsystem;
    // Present exactly while a request is in flight.
    std::optional<SharedOutcome<bool>> flight;
    // Written only when a request finishes with a program it started. Keeping a running extension
    // ends as cancelled and leaves an earlier value in place.
    std::optional<qint64> started;
    bool ended = false; // the activation is gone

    void settle(const RequestOutcome& outcome);
};

// Ends the current flight with the given outcome. Without a flight it does nothing, so the
// destructor can call it whether or not a request is running.
void SystemExtensionActivation::State::settle(const RequestOutcome& outcome) {
    if (!flight)
        return;
    // The flight is over before anyone resumes: an activate() from a resumed caller starts anew.
    SharedOutcome<bool> taken = *std::exchange(flight, std::nullopt);
    const std::optional<TunnelDriverError> error = errorFor(outcome);
    if (!error) {
        taken.succeed(true);
        return;
    }
    platform::Logger(logSubsystem, QStringLiteral("extension"))
        .error(QStringLiteral("extension activation failed: %1"),
               {platform::publicValue(outcome.description + QStringLiteral(" (error ") +
                                      QString::number(outcome.code) + QLatin1Char(')'))});
    taken.fail(std::make_exception_ptr(*error));
}

SystemExtensionActivation::SystemExtensionActivation(QString extensionID, const QString& logSubsystem,
                                                     QString programPath, std::chrono::milliseconds deadline,
                                                     DevelopmentExtension development)
    : m_extensionID(std::move(extensionID)), m_programPath(std::move(programPath)), m_deadline(deadline),
      m_development(development), m_state(std::make_shared<State>()) {
    m_state->logSubsystem = logSubsystem;
}

SystemExtensionActivation::~SystemExtensionActivation() {
    // The flag is set before the callers are settled, so a request still suspended finds it on
    // resuming, and run() then neither records a process nor settles again.
    m_state->ended = true;
    m_state->settle(cancelled());
}

SystemExtensionActivation::DevelopmentExtension SystemExtensionActivation::buildPolicy() {
#ifdef CORVANE_ACCEPTS_DEVELOPMENT_EXTENSION
    return DevelopmentExtension::accept;
#else
    return DevelopmentExtension::refuse;
#endif
}

std::optional<qint64> SystemExtensionActivation::startedProcess() const {
    return m_state->started;
}

QCoro::Task<void> SystemExtensionActivation::activate() {
    SharedOutcome<bool> flight;
    if (m_state->flight) {
        flight = *m_state->flight;
    } else {
        // The flight is stored before the launch: if the request settled before launch() returned,
        // settle() would otherwise find no flight and this caller would wait on.
        m_state->flight = flight;
        launch(run(Request{m_extensionID, m_programPath, m_deadline, m_development, m_state}));
    }
    // No member is used after this wait, because the destructor also ends the flight and the
    // object may be gone when the caller resumes.
    co_await flight.wait();
}

QCoro::Task<bool> SystemExtensionActivation::isAwaitingApproval() {
    co_return false;
}

SystemExtensionActivation::ReplacementAction
SystemExtensionActivation::replacementAction(const QString& installedVersion, const QString& offeredVersion) {
    // Equal versions give cancel, so a running extension of the offered version isn't restarted.
    return platform::compareVersions(installedVersion, offeredVersion) < 0 ? ReplacementAction::replace
                                                                           : ReplacementAction::cancel;
}

std::optional<TunnelDriverError> SystemExtensionActivation::errorFor(const RequestOutcome& outcome) {
    switch (outcome.kind) {
    case Kind::finished:
        return std::nullopt;
    case Kind::cancelled:
        // Only a replacement this request declined leaves the running extension in place on
        // purpose; any other cancellation activated nothing.
        if (outcome.answeredCancel)
            return std::nullopt;
        // A cancelled outcome with code 0 is reported as ECANCELED, so the error doesn't carry a
        // code that reads as success.
        return TunnelDriverError::extensionFailed(outcome.code != 0 ? outcome.code : ECANCELED);
    case Kind::failed:
        return TunnelDriverError::extensionFailed(outcome.code);
    }
    return std::nullopt;
}

// Works from the request alone, without the activation object, and checks the ended flag after its
// waits. One deadline spans them all: with 10000 ms, a probe that takes 3000 leaves at most 7000
// for the quit, the start and the answer together.
QCoro::Task<SystemExtensionActivation::Result> SystemExtensionActivation::perform(Request request) {
    const QDeadlineTimer deadline(request.deadline);
    const bool refusesDevelopment = request.development == DevelopmentExtension::refuse;
    QString program = request.programPath;
    if (program.isEmpty())
        program = launcher::programPath(platform::Bundle::main()).value_or(QString());
    const QFileInfo programInfo(program);
    const bool offered = !program.isEmpty() && programInfo.isFile() && programInfo.isExecutable();
    // The extension's version is the one of the bundle its program sits in.
    const QString offeredVersion =
        offered ? platform::Bundle::fromDirectory(programInfo.absolutePath()).version().value_or(QString())
                : QString();

    QCoro::Task<launcher::Probe> probing = launcher::probe(request.extensionID, left(deadline));
    const launcher::Probe running = co_await std::move(probing);
    if (request.state->ended)
        co_return Result{cancelled(), {}};
    // An extension that is there but silent ends the request here; no second program is started
    // beside it.
    if (running.kind == launcher::Probe::Kind::unresponsive)
        co_return Result{failed(ETIMEDOUT, QStringLiteral("the running tunnel extension does not answer")),
                         {}};
    if (running.kind == launcher::Probe::Kind::answering) {
        // Checked before the versions, so a refused development extension is neither kept nor
        // asked to quit, whatever version it reports.
        if (refusesDevelopment && launcher::isDevelopment(running.status))
            co_return Result{refusedDevelopment(), {}};
        const QString installedVersion = running.status.value(launcher::bundleVersionKey).toString();
        // Nothing offered to take its place: the answering extension stays.
        if (!offered || replacementAction(installedVersion, offeredVersion) == ReplacementAction::cancel)
            co_return Result{{Kind::cancelled, true, 0, {}}, {}};
        QCoro::Task<bool> quitting = launcher::quit(request.extensionID, left(deadline));
        const bool quit = co_await std::move(quitting);
        if (request.state->ended)
            co_return Result{cancelled(), {}};
        if (!quit)
            co_return Result{
                failed(ETIMEDOUT,
                       QStringLiteral("the running tunnel extension did not make way for its replacement")),
                {}};
    }
    // Without an offer this point is reached only if nothing answered, since an answering
    // extension was kept above.
    if (!offered)
        co_return Result{failed(ENOENT, QStringLiteral("the bundle holds no tunnel extension program")), {}};

    const auto pid = launcher::start(program, request.extensionID);
    if (!pid)
        co_return Result{failed(ENOEXEC, QStringLiteral("the tunnel extension program could not be started")),
                         {}};
    QCoro::Task<bool> waiting = launcher::waitUntilAnswering(request.extensionID, left(deadline));
    bool answered = co_await std::move(waiting);
    bool development = false;
    // Builds that accept development extensions skip this second probe; the answer alone is enough
    // for them. If the probe gets no answer, the start counts as failed.
    if (answered && refusesDevelopment && !request.state->ended) {
        // The program in the bundle may itself be a stand-in put there by hand.
        QCoro::Task<launcher::Probe> checking = launcher::probe(request.extensionID, left(deadline));
        const launcher::Probe started = co_await std::move(checking);
        answered = started.kind == launcher::Probe::Kind::answering;
        development = answered && launcher::isDevelopment(started.status);
    }
    if (!answered || development) {
        // What we started and can't use would only linger.
        ::kill(pid_t(*pid), SIGTERM);
        // The end of the activation takes precedence over the other reasons, but only after the
        // started process has been told to stop.
        if (request.state->ended)
            co_return Result{cancelled(), {}};
        if (development)
            co_return Result{refusedDevelopment(), {}};
        co_return Result{failed(ETIMEDOUT, QStringLiteral("the tunnel extension did not answer in time")),
                         {}};
    }
    co_return Result{{Kind::finished, false, 0, {}}, pid};
}

QCoro::Task<> SystemExtensionActivation::run(Request request) {
    // Copied before the request is moved into perform(), as the state is needed after that call.
    const std::shared_ptr<State> state = request.state;
    Result result;
    try {
        QCoro::Task<Result> performing = perform(std::move(request));
        result = co_await std::move(performing);
    } catch (const std::exception&) {
        // An exception becomes an ordinary failure, so the flight is still settled and its callers
        // don't wait forever.
        result.outcome = failed(EIO, QStringLiteral("the activation stopped unexpectedly"));
    }
    // An ended activation has settled its callers already.
    if (state->ended)
        co_return;
    // Recorded before settling, so a caller resumed by settle() already reads the new process from
    // startedProcess().
    if (result.outcome.kind == Kind::finished)
        state->started = result.started;
    state->settle(result.outcome);
}

} // namespace corvane
