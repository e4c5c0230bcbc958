#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <optional>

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
