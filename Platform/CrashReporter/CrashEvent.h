#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::platform::crash {

// One event as it goes to the reporting endpoint.
struct CrashEvent {
    QString eventId; // 32 hex digits
    QDateTime timestamp;
    QString level = QStringLiteral("fatal");
    QString release;
    QString environment;
    int signal = 0;
    QString signalName; // "SIGSEGV"
    qint64 threadId = 0;
    QStringList frames; // innermost first, as the backtrace printed them
    QJsonObject contexts;
    // Filled by the reporter where it knows them; the before-send hook may clear them.
    std::optional<QJsonObject> user;
    std::optional<QJsonObject> request;
    std::optional<QString> serverName;
    QJsonArray breadcrumbs;

    friend bool operator==(const CrashEvent&, const CrashEvent&) = default;

    // The JSON body sent to the endpoint; absent members are left out.
    QJsonObject toJson() const;

    // Reads a crash note written by the signal handler; absent when it is not one.
    static std::optional<CrashEvent> fromCrashNote(const QByteArray& note);
};

// "SIGSEGV" for 11 …; "signal N" for a number without a name here.
QString signalName(int signal);

} // namespace corvane::platform::crash
