#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// A copy that starts its own successor (after a move into ~/Applications or an installed update)
// names itself on the successor's command line, so that the successor waits for it to let go of
// the single-instance name before deciding whether it is a second start. Header only: the updater
// and the mover pass the arguments without linking the single-instance code.
namespace corvane::platform::Successor {

inline constexpr const char* argument = "--predecessor";

// The arguments that name this process as the predecessor.
inline QStringList arguments() {
    return {QLatin1String(argument), QString::number(QCoreApplication::applicationPid())};
}

// What lets go of the single-instance name for a successor; set by the instance that holds it.
inline std::function<void()>& releaseForSuccessor() {
    static std::function<void()> release;
    return release;
}

// Said once this process has started its successor and is about to end: the name goes now, before
// the teardown, so that the successor takes over however long that takes.
inline void started() {
    if (const std::function<void()> release = std::exchange(releaseForSuccessor(), {}))
        release();
}

// The predecessor's process id named among a start's arguments; none when absent or no number.
inline std::optional<qint64> predecessor(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QLatin1String(argument));
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    bool isNumber = false;
    const qint64 pid = arguments.at(at + 1).toLongLong(&isNumber);
    if (!isNumber || pid <= 0)
        return std::nullopt;
    return pid;
}

} // namespace corvane::platform::Successor
