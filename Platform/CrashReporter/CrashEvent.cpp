/*
 * Turns the text note left by a crash into an event, and an event into the JSON that is sent. A
 * note is a version line, then "key value" lines, then the line "backtrace" with one frame per
 * line after it. fromCrashNote demands a usable signal and time and leaves other fields at their
 * defaults when their lines are missing; toJson then writes whatever the event holds by that time.
 */
#include "CrashReporter/CrashEvent.h"

#include "CrashReporter/CrashScrub.h"

#include <QList>
#include <QUuid>

#include <csignal>

namespace corvane::platform::crash {

QString signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return QStringLiteral("SIGSEGV");
    case SIGBUS:
        return QStringLiteral("SIGBUS");
    case SIGILL:
        return QStringLiteral("SIGILL");
    case SIGFPE:
        return QStringLiteral("SIGFPE");
    case SIGABRT:
        return QStringLiteral("SIGABRT");
    case SIGTRAP:
        return QStringLiteral("SIGTRAP");
    default:
        return QStringLiteral("signal %1").arg(signal);
    }
}

QJsonObject CrashEvent::toJson() const {
    QJsonArray frameList;
    for (const QString& frame : frames)
        frameList.append(QJsonObject{{QStringLiteral("function"), frame}});
    // The exception type is worked out from the number again, so changing only the signalName
    // field doesn't alter the JSON.
    QJsonObject object{
        {QStringLiteral("event_id"), eventId},
        {QStringLiteral("timestamp"), timestamp.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("level"), level},
        {QStringLiteral("platform"), QStringLiteral("native")},
        {QStringLiteral("release"), release},
        {QStringLiteral("environment"), environment},
        {QStringLiteral("exception"),
         QJsonObject{{QStringLiteral("type"), crash::signalName(signal)},
                     {QStringLiteral("value"), QStringLiteral("Fatal signal %1").arg(signal)},
                     {QStringLiteral("thread_id"), threadId},
                     {QStringLiteral("stacktrace"), QJsonObject{{QStringLiteral("frames"), frameList}}}}},
        {QStringLiteral("contexts"), contexts},
    };
    if (user)
        object.insert(QStringLiteral("user"), *user);
    if (request)
        object.insert(QStringLiteral("request"), *request);
    if (serverName)
        object.insert(QStringLiteral("server_name"), *serverName);
    if (!breadcrumbs.isEmpty())
        object.insert(QStringLiteral("breadcrumbs"), breadcrumbs);
    return object;
}

std::optional<CrashEvent> CrashEvent::fromCrashNote(const QByteArray& note) {
    const QList<QByteArray> lines = note.split('\n');
    // The whole first line must match, so a note with another version number is turned down
    // instead of being half understood.
    if (lines.isEmpty() || lines.first() != "corvane-crash-note 1")
        return std::nullopt;
    CrashEvent event;
    bool haveSignal = false, haveTime = false, inBacktrace = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // From here on nothing is read as a key, so a frame that starts with "time " can't
        // overwrite the time.
        if (inBacktrace) {
            if (!line.isEmpty())
                event.frames.append(backtraceFrame(QString::fromUtf8(line)));
            continue;
        }
        if (line == "backtrace") {
            inBacktrace = true;
            continue;
        }
        // Only the first space splits: "release 2.1 beta" gives the key "release" and the value
        // "2.1 beta". Unknown keys are skipped, and a repeated key takes its last value.
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = space < 0 ? line : line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        bool ok = false;
        if (key == "signal") {
            event.signal = value.toInt(&ok);
            // "signal 0" and "signal x" both leave this false, and the note is then rejected
            // below.
            haveSignal = ok && event.signal > 0;
        } else if (key == "thread") {
            event.threadId = value.toLongLong();
        } else if (key == "time") {
            const qint64 seconds = value.toLongLong(&ok);
            haveTime = ok && seconds >= 0;
            event.timestamp = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
        } else if (key == "release") {
            event.release = QString::fromUtf8(value);
        } else if (key == "environment") {
            event.environment = QString::fromUtf8(value);
        }
    }
    if (!haveSignal || !haveTime)
        return std::nullopt;
    // Id128 gives the 32 hex digits without braces or hyphens. The note holds no id, so each parse
    // draws a new one.
    event.eventId = QUuid::createUuid().toString(QUuid::Id128);
    // Qualified because the member of the same name hides the free function here.
    event.signalName = crash::signalName(event.signal);
    return event;
}

} // namespace corvane::platform::crash
