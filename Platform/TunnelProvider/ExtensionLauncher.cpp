/*
 * Finds, starts, probes and stops the tunnel extension program. probe() is the base of the other
 * waits: it makes one status call over a fresh link and sorts the outcome into absent, answering
 * or unresponsive. waitUntilAnswering() repeats it until the extension answers, and quit() sends a
 * quit call and repeats it until nothing listens. Each wait turns its limit into one deadline that
 * all its steps share.
 */
#include "TunnelProvider/ExtensionLauncher.h"

#include "TunnelProvider/ExtensionLink.h"
#include "TunnelProvider/ExtensionSocket.h"
#include "TunnelProvider/TunnelProviderError.h"

#include <Bundle/Bundle.h>

#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace corvane::platform::ExtensionLauncher {

namespace {

constexpr std::chrono::milliseconds kRetryStep{50};

// Gives a step the time still left, but at least 1 ms, so a step begun just at the deadline still
// gets a positive limit.
std::chrono::milliseconds left(const QDeadlineTimer& deadline) {
    return std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime()));
}

QCoro::Task<> pause(std::chrono::milliseconds step) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(step);
    co_await timer;
}

} // namespace

std::optional<QString> programPath(const Bundle& bundle) {
    if (bundle.bundlePath().isEmpty())
        return std::nullopt;
    const QFileInfo program(bundle.bundlePath() + QLatin1Char('/') + programName);
    if (!program.isFile() || !program.isExecutable())
        return std::nullopt;
    return program.absoluteFilePath();
}

// Without a socket path or a usable socket directory the extension counts as absent, the same as
// when nothing listens.
QCoro::Task<Probe> probe(QString extensionID, std::chrono::milliseconds deadline) {
    const auto socketPath = ExtensionSocket::path(extensionID);
    if (!socketPath || !ExtensionSocket::prepareDirectory())
        co_return Probe{};
    ExtensionLink link(*socketPath);
    QJsonObject request{{QStringLiteral("call"), QStringLiteral("status")}};
    try {
        QCoro::Task<ReceivedFrame> calling = link.call(std::move(request), deadline);
        ReceivedFrame status = co_await std::move(calling);
        co_return Probe{Probe::Kind::answering, std::move(status.object)};
    } catch (const TunnelProviderError& error) {
        // Only notRunning means absent. A timeout, a refusal, a malformed answer or a peer of
        // another user all show that something is there, so they count as unresponsive.
        if (error.kind() == TunnelProviderError::Kind::notRunning)
            co_return Probe{};
        co_return Probe{Probe::Kind::unresponsive, {}};
    }
}

std::optional<qint64> start(const QString& programPath, const QString& extensionID) {
    qint64 pid = 0;
    if (!QProcess::startDetached(programPath, {QStringLiteral("--extension-id"), extensionID}, QString(),
                                 &pid))
        return std::nullopt;
    return pid;
}

// An unresponsive extension is tried again just like an absent one, as it may still be starting. A
// deadline of zero returns false without a single probe.
QCoro::Task<bool> waitUntilAnswering(QString extensionID, std::chrono::milliseconds deadlineIn) {
    const QDeadlineTimer deadline(deadlineIn);
    while (!deadline.hasExpired()) {
        QCoro::Task<Probe> probing = probe(extensionID, left(deadline));
        if ((co_await std::move(probing)).kind == Probe::Kind::answering)
            co_return true;
        // The pause never outlasts the deadline: with 20 ms left it waits 20 ms, not 50.
        QCoro::Task<> pausing = pause(std::min(kRetryStep, left(deadline)));
        co_await std::move(pausing);
    }
    co_return false;
}

QCoro::Task<bool> quit(QString extensionID, std::chrono::milliseconds deadlineIn) {
    const QDeadlineTimer deadline(deadlineIn);
    const auto socketPath = ExtensionSocket::path(extensionID);
    if (!socketPath)
        co_return false;
    {
        // The inner block ends this link before the polling starts, so the quitting extension is
        // not left with a connection from here.
        ExtensionLink link(*socketPath);
        QJsonObject request{{QStringLiteral("call"), QStringLiteral("quit")}};
        try {
            QCoro::Task<ReceivedFrame> calling = link.call(std::move(request), left(deadline));
            co_await std::move(calling);
        } catch (const TunnelProviderError& error) {
            // Gone before it answered is gone all the same.
            if (error.kind() != TunnelProviderError::Kind::linkClosed &&
                error.kind() != TunnelProviderError::Kind::notRunning)
                co_return false;
        }
    }
    // An answer to the quit call is not proof that the extension has ended, so the socket is
    // probed until it is absent. An unresponsive result keeps the loop going. If the call took 300
    // of 2000 ms, 1700 ms remain for this.
    while (!deadline.hasExpired()) {
        QCoro::Task<Probe> probing = probe(extensionID, left(deadline));
        if ((co_await std::move(probing)).kind == Probe::Kind::absent)
            co_return true;
        QCoro::Task<> pausing = pause(std::min(kRetryStep, left(deadline)));
        co_await std::move(pausing);
    }
    co_return false;
}

} // namespace corvane::platform::ExtensionLauncher
