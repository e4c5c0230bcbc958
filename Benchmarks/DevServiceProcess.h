#pragma once

// The development service as the benchmarks start it, and the bundle information that names it.

#include "StandInPaths/StandInPaths.h"

#include <QDBusConnection>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace corvane::bench {

// Starts the service in `service` and returns the address it printed; invalid when it didn't start.
inline QUrl startDevService(QProcess& service) {
    service.start(development::serviceProgram(), {});
    if (!service.waitForStarted(10000) || !service.waitForReadyRead(10000))
        return {};
    const QByteArray line = service.readLine().trimmed();
    return line.startsWith("listening on ") ? QUrl(QString::fromLatin1(line.mid(13))) : QUrl();
}

// The service for the program's starts, which also need a session bus with a Secret Service (the
// single-instance claim, the keychain); the reason when there is none.
struct ProgramService {
    QUrl address;
    const char* error = nullptr;
};

inline ProgramService startServiceForProgram(QProcess& service) {
    if (!QDBusConnection::sessionBus().isConnected())
        return {{}, "no session bus: run under dbus-run-session -- scripts/with-keyring"};
    const QUrl address = startDevService(service);
    if (!address.isValid())
        return {{}, "the development service didn't start"};
    return {address};
}

// The Info.json in `folder` with the service's address in place of the built one; empty when
// there is none.
inline QJsonObject infoNamingService(const QString& folder, const QUrl& service) {
    QFile built(folder + QStringLiteral("/Info.json"));
    if (!built.open(QIODevice::ReadOnly))
        return {};
    QJsonObject info = QJsonDocument::fromJson(built.readAll()).object();
    info.insert(QStringLiteral("CorvaneVPNAPIBaseURL"), service.toString());
    return info;
}

} // namespace corvane::bench
