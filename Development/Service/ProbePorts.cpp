/*
 * Opens local UDP sockets that imitate probe servers. Each socket carries its delay and load in
 * its signal connection, so the class keeps no table of them; the sockets are its children and are
 * deleted with it.
 */
#include "ProbePorts.h"

#include "Probing/ProbePacket.h"

#include <QNetworkDatagram>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

namespace corvane::development {

ProbePorts::ProbePorts(QObject* parent) : QObject(parent) {}

ProbePorts::~ProbePorts() = default;

quint16 ProbePorts::open(std::chrono::milliseconds delay, quint8 load) {
    auto* socket = new QUdpSocket(this);
    // Port 0 lets the system pick a free port, which the caller learns from the return value.
    if (!socket->bind(QHostAddress::LocalHost, 0)) {
        delete socket;
        return 0;
    }
    connect(socket, &QUdpSocket::readyRead, this, [this, socket, delay, load] { read(socket, delay, load); });
    return socket->localPort();
}

void ProbePorts::read(QUdpSocket* socket, std::chrono::milliseconds delay, quint8 load) {
    // One signal can stand for several waiting datagrams, so the queue is emptied each time.
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        const QByteArray request = datagram.data();
        // Anything but a well-formed request goes unanswered, as on a real probe server.
        if (request.size() != ProbePacket::requestLength ||
            !request.startsWith(QByteArrayView(ProbePacket::magic, ProbePacket::magicLength)))
            continue;
        // The reply is the request unchanged with one byte for the load added.
        const QByteArray reply = request + QByteArray(1, char(load));
        const QHostAddress to = datagram.senderAddress();
        const quint16 port = quint16(datagram.senderPort());
        QPointer<QUdpSocket> alive(socket);
        // The timer waits without blocking other probes. With the socket as its context, the reply
        // is dropped if the socket goes first.
        QTimer::singleShot(delay, Qt::PreciseTimer, socket, [alive, reply, to, port] {
            if (alive)
                alive->writeDatagram(reply, to, port);
        });
    }
}

} // namespace corvane::development
