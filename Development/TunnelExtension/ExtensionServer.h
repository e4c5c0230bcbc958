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
#include <QMap>
#include <QObject>

#include <chrono>
#include <optional>
#include <utility>

namespace corvane::development {

struct Behaviour {
    bool refuseStart = false;  // every start fails after going to connecting
    bool stall = false;        // accepts links and never answers
    bool ignoreConfig = false; // answers setConfig with nothing
    std::chrono::milliseconds connectDelay{50};
    std::optional<std::chrono::milliseconds> quitAfterConnected; // exits this long after connecting
    QString journalPath;                                         // one line per call received, when given
};

// Reconnects start with what the last start had: decoded once.
template <typename T> class LastDecoded {
public:
    // The value the bytes hold, or none when they don't read.
    std::optional<T> read(const QByteArray& bytes) {
        if (!m_bytes || *m_bytes != bytes) {
            try {
                m_value = T::fromJsonData(bytes);
            } catch (const std::exception&) {
                m_value.reset();
            }
            m_bytes = bytes;
        }
        return m_value;
    }

private:
    std::optional<QByteArray> m_bytes;
    std::optional<T> m_value;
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
    void handle(QLocalSocket* socket, const platform::ReceivedFrame& frame);
    // Applies the request's message and puts the answer into the reply, or returns it as the
    // reply's payload.
    QByteArray handleMessage(const platform::ReceivedFrame& request, QJsonObject& reply);
    // The current status, as the reply to a message carries it.
    const QByteArray& statusData();
    // True when the tunnel is to come up as soon as the start is answered.
    bool start(const platform::ReceivedFrame& request);
    void finishConnecting();
    void setStatus(platform::VPNStatus status, const QString& error = {});
    void send(QLocalSocket* socket, const QJsonObject& object, QByteArrayView payload = {});
    // Sent at once, or with the rest of the answers to what is being read.
    void write(QLocalSocket* socket, const QByteArray& frame);
    void journal(const QString& line);

    QString m_socketPath;
    Behaviour m_behaviour;
    QLocalServer m_server;
    QHash<QLocalSocket*, Client> m_clients;
    PretendTunnel m_tunnel;
    quint64 m_attempt = 0; // a stop or a new start outdates the pending connect
    std::optional<std::pair<TunnelStatus, QByteArray>> m_lastStatus;
    QMap<platform::VPNStatus, QByteArray> m_eventFrames;
    std::optional<std::pair<QByteArray, QVariantMap>> m_configuration; // of the last start, as read
    LastDecoded<DeviceConfig> m_configs;
    LastDecoded<TunnelSecrets> m_secrets;
    bool m_holding = false; // answers wait for the end of the read
};

} // namespace corvane::development
