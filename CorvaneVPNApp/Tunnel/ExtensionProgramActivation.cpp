/*
 * Finds the extension's program, checks that it can be run and waits up to ten seconds for the
 * launcher to have it running, turning a failure into a TunnelDriverError.
 */
#include "Tunnel/ExtensionProgramActivation.h"

#include "Tunnel/TunnelDriverError.h"

#include <Bundle/Bundle.h>
#include <TunnelProvider/ExtensionLauncher.h>
#include <TunnelProvider/TunnelProviderError.h>

#include <QFileInfo>

#include <cerrno>

namespace corvane {

ExtensionProgramActivation::ExtensionProgramActivation(QString extensionID, QString programPath)
    : m_extensionID(std::move(extensionID)), m_programPath(std::move(programPath)) {}

QCoro::Task<void> ExtensionProgramActivation::activate() {
    QString program = m_programPath;
    if (program.isEmpty()) {
        // The path found here isn't stored, so with no path given to the constructor each
        // activation looks the program up anew.
        const auto found = platform::ExtensionLauncher::programPath(platform::Bundle::main());
        if (!found)
            throw TunnelDriverError::extensionFailed(ENOENT);
        program = *found;
    }
    // A path given to the constructor passes this check too; a missing file also counts as not
    // executable.
    if (!QFileInfo(program).isExecutable())
        throw TunnelDriverError::extensionFailed(ENOENT);
    try {
        m_started =
            co_await platform::ExtensionLauncher::ensureRunning(m_extensionID, program, startDeadline);
    } catch (const platform::TunnelProviderError&) {
        throw TunnelDriverError::extensionFailed(ETIMEDOUT);
    }
}

QCoro::Task<bool> ExtensionProgramActivation::isAwaitingApproval() {
    co_return false;
}

} // namespace corvane
