#pragma once

// The steps of activating a tunnel extension on this system: an extension is active when it
// answers on its socket; its program sits in the bundle folder and is started when none does. A
// running extension reports its bundle version in its status answer and quits when asked to, so
// that a newer program can take its place.

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace corvane::platform {

class Bundle;

namespace ExtensionLauncher {

inline const QString programName = QStringLiteral("corvane-tunnel-extension");
// The key of the status answer that carries the extension's bundle version.
inline const QString bundleVersionKey = QStringLiteral("bundleVersion");
// The key of the status answer by which a development stand-in says that it carries no traffic.
inline const QString developmentKey = QStringLiteral("development");

// Whether a status answer comes from a development stand-in.
inline bool isDevelopment(const QJsonObject& status) {
    return status.value(developmentKey).toBool(false);
}

// The extension program in the bundle's folder; absent when the bundle has none.
std::optional<QString> programPath(const Bundle& bundle);

struct Probe {
    enum class Kind {
        absent,       // nothing listens on the socket
        answering,    // an extension of this user answered the status call
        unresponsive, // something listens but gave no usable answer before the deadline
    };
    Kind kind = Kind::absent;
    QJsonObject status; // the status answer, when answering
};

// Asks the extension for its status.
QCoro::Task<Probe> probe(QString extensionID, std::chrono::milliseconds deadline);

// Starts the program detached (the extension outlives the application, as a system extension
// would); its process id, or none when it can't be started.
std::optional<qint64> start(const QString& programPath, const QString& extensionID);

// Waits until the extension answers; false at the deadline.
QCoro::Task<bool> waitUntilAnswering(QString extensionID, std::chrono::milliseconds deadline);

// Asks the running extension to quit and waits until nothing listens any more; false when it
// refuses or is still there at the deadline.
QCoro::Task<bool> quit(QString extensionID, std::chrono::milliseconds deadline);

} // namespace ExtensionLauncher

} // namespace corvane::platform
