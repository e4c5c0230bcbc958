#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QUdpSocket>

#include <chrono>

namespace corvane::test {

// A probe server on 127.0.0.1 for tests and benchmarks. It answers well-formed requests as told:
// echoing the nonce with its load (at once or after a delay), never, with malformed replies only,
// twice per request, or once and then no more with its port closed. It knows the wire format by
// itself, so that the client's own coding is checked against it.
class ProbeEchoPeer {
public:
    enum class Mode {
        echo,              // one valid reply per request
        silent,            // reads every request, answers none
        malformed,         // wrong magic, load above 100, short, long and unknown-nonce replies
        duplicate,         // each valid reply twice, the copy with load + 1
        echoOnceThenClose, // answers the first request, then closes its port
    };

    explicit ProbeEchoPeer(Mode mode = Mode::echo, std::chrono::milliseconds delay = {}, quint8 load = 42);
    ProbeEchoPeer(const ProbeEchoPeer&) = delete;
    ProbeEchoPeer& operator=(const ProbeEchoPeer&) = delete;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    // Every datagram received, in order, and where each came from.
    const QList<QByteArray>& received() const { return m_received; }
    const QList<QHostAddress>& senders() const { return m_senders; }

private:
    void read();
    void answer(const QByteArray& request, const QHostAddress& to, quint16 port);
    void send(const QByteArray& datagram, const QHostAddress& to, quint16 port);

    Mode m_mode;
    std::chrono::milliseconds m_delay;
    quint8 m_load;
    QUdpSocket m_socket;
    quint16 m_port = 0;
    QList<QByteArray> m_received;
    QList<QHostAddress> m_senders;
};

// A port on 127.0.0.1 that nothing listens on.
quint16 closedUdpPort();

} // namespace corvane::test
