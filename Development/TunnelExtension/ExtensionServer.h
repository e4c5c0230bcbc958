#pragma once

// Serves the extension link on the extension's socket: answers calls, pushes status events to
// every connected application, and misbehaves on request so that tests can see the application
// cope with refused starts, silence and sudden exits.

#include "PretendTunnel.h"

#include <TunnelProvider/Frame.h>

#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

#include <chrono>

namespace corvane::development {

struct Behaviour {
    bool refuseStart = false;  // every start fails after going to connecting
    bool stall = false;        // accepts links and never answers
    bool ignoreConfig = false; // answers setConfig with nothing
    std::chrono::milliseconds connectDelay{50};
    std::optional<std::chrono::milliseconds> quitAfterConnected; // exits this long after connecting
    QString journalPath;                                         // one line per call received, when given
};

class ExtensionServer : public QObject {
    Q_OBJECT
public:
    ExtensionServer(QString socketPath, Behaviour behaviour);

    bool listen();

private:
    struct Client {
        QLocalSocket* socket = nullptr;
        platform::FrameReader reader;
    };

    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void handle(QLocalSocket* socket, const QJsonObject& request);
    QJsonObject handleMessage(const QString& base64);
    // True when the tunnel is to come up as soon as the start is answered.
    bool start(const QJsonObject& request);
    void finishConnecting();
    void setStatus(platform::VPNStatus status, const QString& error = {});
    void send(QLocalSocket* socket, const QJsonObject& object);
    void journal(const QString& line);

    QString m_socketPath;
    Behaviour m_behaviour;
    QLocalServer m_server;
    QHash<QLocalSocket*, Client> m_clients;
    PretendTunnel m_tunnel;
    quint64 m_attempt = 0; // a stop or a new start outdates the pending connect
};

} // namespace corvane::development
