/*
 * Runs the extension as a child process and lets a test read its journal or hold it still. The
 * constructor waits for the line "ready", and the destructor ends the process before its folder is
 * removed.
 */
#include "ExtensionProcess.h"
#include "StandInPaths/StandInPaths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <signal.h>

namespace corvane::test {

ExtensionProcess::ExtensionProcess(const QStringList& flags) {
    // Errors go straight to the test's own output, which leaves standard output to the ready line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Built into the same folder as the test programs.
    m_process.start(development::tunnelExtensionProgram(),
                    QStringList{QStringLiteral("--extension-id"), extensionID, QStringLiteral("--journal"),
                                m_dir.filePath(QStringLiteral("journal"))} +
                        flags);
    // It prints one line once it listens.
    m_ready = m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000) &&
              m_process.readLine().trimmed() == "ready";
    // Each wait lasts at most 10 seconds, and a failed one skips the rest.
    EXPECT_TRUE(m_ready) << "the tunnel extension didn't start";
}

ExtensionProcess::~ExtensionProcess() {
    if (m_frozen)
        resume();
    m_process.kill();
    m_process.waitForFinished(10000);
}

QStringList ExtensionProcess::journal() const {
    QFile file(m_dir.filePath(QStringLiteral("journal")));
    // A journal that can't be opened, for instance because it doesn't exist yet, reads as no
    // calls.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void ExtensionProcess::freeze() {
    // Set only if the signal was delivered, so the destructor resumes just what was really
    // stopped.
    m_frozen = ::kill(pid_t(pid()), SIGSTOP) == 0;
}

void ExtensionProcess::resume() {
    ::kill(pid_t(pid()), SIGCONT);
    m_frozen = false;
}

} // namespace corvane::test
