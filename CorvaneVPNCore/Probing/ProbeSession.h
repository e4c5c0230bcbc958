#pragma once

#include "Network/NetworkInterface.h"
#include "Probing/ProbeResult.h"
#include "Probing/ProbeSchedule.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

#include <optional>

class QHostInfo;

namespace corvane {

// One exchange of probe datagrams with one endpoint, on the event loop: the requests of the
// schedule, and the end after as many accepted replies, at the schedule's deadline, or when the
// connection fails, whichever comes first. Used by LocationProber only.
class ProbeSession final : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 fallbackPort = 51900;

    // With an interface, every datagram leaves through it or the connection fails.
    ProbeSession(QString host, quint16 port, std::optional<platform::NetworkInterface> interface,
                 ProbeSchedule schedule = {}, QObject* parent = nullptr);

    // The port datagrams go to: the given one, or the fallback for one no endpoint can have.
    static quint16 endpointPort(quint16 port);

    // Starts the exchange; `ended` follows exactly once, from the event loop. Call once.
    void start();
    // Ends the exchange now with what has been accepted; nothing when it has already ended.
    void end();
    bool hasEnded() const { return m_phase == Phase::ended; }
    const ProbeResult& result() const { return m_result; }

Q_SIGNALS:
    void ended(const corvane::ProbeResult& result);

private:
    enum class Phase { created, exchanging, ended };

    void lookedUp(const QHostInfo& info);
    void connectTo(const QHostAddress& address);
    void connected();
    void send();
    void receive();
    void accept(const QByteArray& datagram, qint64 receivedAt);
    void socketStateChanged(QAbstractSocket::SocketState state);

    QString m_host;
    quint16 m_port;
    std::optional<platform::NetworkInterface> m_interface;
    ProbeSchedule m_schedule;
    QUdpSocket m_socket;
    Phase m_phase = Phase::created;
    int m_lookupId = -1;
    bool m_receiving = true;
    QList<QByteArray> m_unsent;         // requests waiting for the connection
    QHash<QByteArray, qint64> m_sentAt; // nonce -> monotonic nanoseconds, until answered
    QList<double> m_replies;
    std::optional<int> m_load;
    ProbeResult m_result;
};

} // namespace corvane
