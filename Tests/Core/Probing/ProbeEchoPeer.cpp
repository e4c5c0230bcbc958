/*
 * Plays the server side of the probe exchange over a loopback UDP socket. The socket's readyRead
 * signal leads to reading, which records each datagram and passes well-formed requests on to be
 * answered by mode; replies go out at once or from a timer. It all runs on the owning thread's
 * event loop, so nothing is received or answered unless that loop is turning.
 */
#include "ProbeEchoPeer.h"

#include <QNetworkDatagram>
#include <QTimer>

namespace corvane::test {

namespace {

const QByteArray wireMagic = QByteArrayLiteral("CVPNPRB1");

// Eight magic bytes, eight nonce bytes and one load byte make 17 bytes; a load of 42 ends the
// reply with 0x2a.
QByteArray reply(const QByteArray& magic, const QByteArray& nonce, quint8 load) {
    return magic + nonce + QByteArray(1, char(load));
}

} // namespace

ProbeEchoPeer::ProbeEchoPeer(Mode mode, std::chrono::milliseconds delay, quint8 load)
    : m_mode(mode), m_delay(delay), m_load(load) {
    // Port 0 lets the system pick a free port, so peers in parallel tests don't collide. The
    // choice is known only after binding, which is why the port is read back below.
    if (!m_socket.bind(QHostAddress::LocalHost, 0))
        qFatal("A test probe peer can't bind to 127.0.0.1");
    m_port = m_socket.localPort();
    QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] { read(); });
}

void ProbeEchoPeer::read() {
    // Drains the queue, because one readyRead signal can stand for several datagrams.
    while (m_socket.state() == QAbstractSocket::BoundState && m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        if (!datagram.isValid())
            return;
        // Recorded before the format check, so tests can also see requests that get no answer.
        m_received.append(datagram.data());
        m_senders.append(datagram.senderAddress());
        if (datagram.data().size() == 16 && datagram.data().startsWith(wireMagic))
            answer(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

void ProbeEchoPeer::answer(const QByteArray& request, const QHostAddress& to, quint16 port) {
    // The nonce is bytes 8 to 15 of the request, right after the magic.
    const QByteArray nonce = request.mid(8, 8);
    switch (m_mode) {
    case Mode::echo:
        return send(reply(wireMagic, nonce, m_load), to, port);
    case Mode::silent:
        return;
    case Mode::malformed:
        send(reply(QByteArrayLiteral("CVPNPRB2"), nonce, m_load), to, port);
        // 101 is the first load above the valid range, and 255 is the largest a byte can hold.
        send(reply(wireMagic, nonce, 101), to, port);
        send(reply(wireMagic, nonce, 255), to, port);
        send(request, to, port);                                         // 16 bytes
        send(reply(wireMagic, nonce, m_load) + '\0', to, port);          // 18 bytes
        send(reply(wireMagic, QByteArray(8, '\x5a'), m_load), to, port); // a nonce never sent
        return;
    case Mode::duplicate:
        send(reply(wireMagic, nonce, m_load), to, port);
        // The different load shows which copy the client used: with the default, 42 is the first
        // and 43 the second.
        send(reply(wireMagic, nonce, quint8(m_load + 1)), to, port);
        return;
    case Mode::echoOnceThenClose:
        send(reply(wireMagic, nonce, m_load), to, port);
        // Closing waits for the next turn of the event loop, so the socket isn't closed inside its
        // own readyRead handler.
        QTimer::singleShot(0, &m_socket, [this] { m_socket.close(); });
        return;
    }
}

void ProbeEchoPeer::send(const QByteArray& datagram, const QHostAddress& to, quint16 port) {
    // The closing mode ignores the delay, since a delayed write would come after the socket had
    // closed.
    if (m_delay.count() == 0 || m_mode == Mode::echoOnceThenClose) {
        m_socket.writeDatagram(datagram, to, port);
        return;
    }
    // The lambda copies the datagram and the address, because the references end with this call.
    // With the socket as context, a pending reply is dropped when the peer is destroyed.
    QTimer::singleShot(m_delay, Qt::PreciseTimer, &m_socket,
                       [this, datagram, to, port] { m_socket.writeDatagram(datagram, to, port); });
}

quint16 closedUdpPort() {
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort(); // free again once the socket is gone
}

} // namespace corvane::test
