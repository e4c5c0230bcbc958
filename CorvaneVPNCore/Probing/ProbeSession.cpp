#include "Probing/ProbeSession.h"

#include "Network/InterfaceBinding.h"
#include "Probing/ProbePacket.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace corvane {

namespace {

qint64 monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ProbeSession::ProbeSession(QString host, quint16 port, std::optional<platform::NetworkInterface> interface,
                           ProbeSchedule schedule, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_port(port), m_interface(std::move(interface)),
      m_schedule(schedule) {}

quint16 ProbeSession::endpointPort(quint16 port) {
    return port == 0 ? fallbackPort : port; // 0 names no endpoint
}

void ProbeSession::start() {
    if (m_phase != Phase::created)
        return;
    m_phase = Phase::exchanging;
    connect(&m_socket, &QUdpSocket::readyRead, this, &ProbeSession::receive);
    connect(&m_socket, &QUdpSocket::connected, this, &ProbeSession::connected);
    connect(&m_socket, &QUdpSocket::stateChanged, this, &ProbeSession::socketStateChanged);
    for (int i = 0; i < ProbeSchedule::attempts; ++i)
        QTimer::singleShot(m_schedule.spacing * i, Qt::PreciseTimer, this, &ProbeSession::send);
    QTimer::singleShot(m_schedule.deadline(), Qt::PreciseTimer, this, &ProbeSession::end);
    // Begin from the event loop so that even a failure at once ends the session after start().
    QTimer::singleShot(0, this, [this] {
        if (QHostAddress address; address.setAddress(m_host))
            connectTo(address);
        else
            m_lookupId = QHostInfo::lookupHost(m_host, this, &ProbeSession::lookedUp);
    });
}

void ProbeSession::lookedUp(const QHostInfo& info) {
    m_lookupId = -1;
    if (m_phase != Phase::exchanging)
        return;
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        return end();
    // With an interface, the first address it has a source address for; else the system's order.
    QHostAddress chosen = info.addresses().first();
    if (m_interface && !m_interface->addresses.isEmpty())
        for (const QHostAddress& address : info.addresses())
            if (std::any_of(m_interface->addresses.cbegin(), m_interface->addresses.cend(),
                            [&](const QHostAddress& own) { return own.protocol() == address.protocol(); })) {
                chosen = address;
                break;
            }
    connectTo(chosen);
}

void ProbeSession::connectTo(const QHostAddress& address) {
    if (m_phase != Phase::exchanging)
        return;
    // A probe that can't be held to the interface would measure the tunnel's path instead.
    if (m_interface && !platform::bindToInterface(m_socket, *m_interface, address.protocol()))
        return end();
    m_socket.connectToHost(address, endpointPort(m_port));
}

void ProbeSession::connected() {
    if (m_phase != Phase::exchanging)
        return;
    // The outcome of a send is not observed: a request that fails to leave gets no reply.
    for (const QByteArray& request : std::exchange(m_unsent, {}))
        m_socket.write(request);
}

void ProbeSession::send() {
    if (m_phase != Phase::exchanging)
        return;
    const QByteArray nonce = ProbePacket::makeNonce();
    m_sentAt.insert(nonce, monotonicNanoseconds());
    const QByteArray request = ProbePacket::request(nonce);
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.write(request);
    else
        m_unsent.append(request);
}

void ProbeSession::receive() {
    if (m_phase != Phase::exchanging || !m_receiving)
        return;
    bool any = false;
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        if (!datagram.isValid())
            break;
        any = true;
        accept(datagram.data(), monotonicNanoseconds());
        if (m_phase != Phase::exchanging)
            return;
    }
    // Woken with nothing to read: the receive failed (a refused port, for one). Read no more; the
    // session still ends at its deadline or when the connection fails.
    if (!any)
        m_receiving = false;
}

void ProbeSession::accept(const QByteArray& datagram, qint64 receivedAt) {
    const auto reply = ProbePacket::parseReply(datagram);
    if (!reply)
        return;
    const auto sent = m_sentAt.constFind(reply->nonce);
    if (sent == m_sentAt.cend())
        return; // never sent, or answered already
    m_replies.append(double(receivedAt - *sent) / 1'000'000.0);
    m_sentAt.erase(sent);
    m_load = reply->load;
    if (m_replies.size() >= ProbeSchedule::attempts)
        end();
}

void ProbeSession::socketStateChanged(QAbstractSocket::SocketState state) {
    if (m_phase == Phase::exchanging && state == QAbstractSocket::UnconnectedState)
        end(); // the connection failed
}

void ProbeSession::end() {
    if (m_phase == Phase::ended)
        return;
    m_phase = Phase::ended;
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(std::exchange(m_lookupId, -1));
    m_socket.disconnect(this);
    m_socket.abort();
    m_result = ProbeResult{m_replies, m_load};
    // From the event loop, so that whoever waits is never re-entered from inside a socket handler.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT ended(m_result); }, Qt::QueuedConnection);
}

} // namespace corvane
