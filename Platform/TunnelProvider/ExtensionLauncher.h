#pragma once

// Activation of a tunnel extension: an extension is active when it answers on its socket; when
// none does, its program is started from the bundle folder and awaited until it listens.

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace corvane::platform {

class Bundle;

namespace ExtensionLauncher {

inline const QString programName = QStringLiteral("corvane-tunnel-extension");

// The extension program in the bundle's folder; absent when the bundle has none.
std::optional<QString> programPath(const Bundle& bundle);

// Returns the process id of a program it started, or none when an extension answered already.
// Throws TunnelProviderError (notRunning) when the program can't be started or doesn't listen
// before the deadline.
QCoro::Task<std::optional<qint64>> ensureRunning(QString extensionID, QString programPath,
                                                 std::chrono::milliseconds deadline);

} // namespace ExtensionLauncher

} // namespace corvane::platform
