#pragma once

#include <QProcess>
#include <QStringList>

#include <memory>

namespace corvane::test {

// Starts the test peer program (a second process that shares the test's home and session bus)
// with the given command; the caller waits on it.
std::unique_ptr<QProcess> startPeer(const QStringList& arguments);

// Runs the peer to its end and returns what it printed; fails the test when it fails or hangs.
QByteArray runPeer(const QStringList& arguments, int timeoutMs = 30000);

} // namespace corvane::test
