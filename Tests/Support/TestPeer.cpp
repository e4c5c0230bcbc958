/*
 * Starts the peer program and, in runPeer, waits for it and collects its output. Problems are
 * reported as non-fatal test failures, so both functions still return a value.
 */
#include "TestPeer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace corvane::test {

std::unique_ptr<QProcess> startPeer(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    // The peer's error output goes straight to the test's own, so readAllStandardOutput returns
    // nothing but what it printed as its result.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The peer is built into the same folder as every test program.
    process->start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvane-test-peer"), arguments);
    // The process is returned even if it didn't start, so the caller never gets null.
    EXPECT_TRUE(process->waitForStarted(30000)) << "test peer didn't start";
    return process;
}

QByteArray runPeer(const QStringList& arguments, int timeoutMs) {
    auto process = startPeer(arguments);
    const bool finished = process->waitForFinished(timeoutMs);
    EXPECT_TRUE(finished) << "test peer hung: " << arguments.join(QLatin1Char(' ')).toStdString();
    if (!finished)
        process->kill();
    EXPECT_EQ(process->exitCode(), 0)
        << "test peer failed: " << arguments.join(QLatin1Char(' ')).toStdString();
    return process->readAllStandardOutput();
}

} // namespace corvane::test
