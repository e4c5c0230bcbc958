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

TunnelProviderError notRunning() {
    return TunnelProviderError(TunnelProviderError::Kind::notRunning,
                               QStringLiteral("The tunnel extension is not running."));
}

// True when something of this user answers on the socket.
QCoro::Task<bool> answers(QString socketPath, std::chrono::milliseconds deadline) {
    ExtensionLink link(socketPath);
    QJsonObject request{{QStringLiteral("call"), QStringLiteral("status")}};
    try {
        co_await link.call(std::move(request), deadline);
        co_return true;
    } catch (const TunnelProviderError&) {
        co_return false;
    }
}

std::chrono::milliseconds left(const QDeadlineTimer& deadline) {
    return std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime()));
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

QCoro::Task<std::optional<qint64>> ensureRunning(QString extensionID, QString programPath,
                                                 std::chrono::milliseconds deadlineIn) {
    const QDeadlineTimer deadline(deadlineIn);
    const auto socketPath = ExtensionSocket::path(extensionID);
    if (!socketPath || !ExtensionSocket::prepareDirectory())
        throw notRunning();
    if (co_await answers(*socketPath, left(deadline)))
        co_return std::nullopt;

    // The extension outlives the application, as a system extension would.
    qint64 pid = 0;
    if (!QProcess::startDetached(programPath, {QStringLiteral("--extension-id"), extensionID}, QString(),
                                 &pid))
        throw notRunning();
    while (!deadline.hasExpired()) {
        if (co_await answers(*socketPath, left(deadline)))
            co_return pid;
        QTimer step;
        step.setSingleShot(true);
        step.start(std::min(kRetryStep, left(deadline)));
        co_await step;
    }
    throw notRunning();
}

} // namespace corvane::platform::ExtensionLauncher
