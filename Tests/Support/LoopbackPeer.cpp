/*
 * Accepts connections on a free loopback port and passes a socket to the subclass's answer() from
 * the event loop, thus after the subclass is fully constructed.
 */
#include "LoopbackPeer.h"

#include <QTcpSocket>

#include <stdexcept>

namespace corvane::test {

LoopbackPeer::LoopbackPeer() {
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no port for a loopback peer");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (socket->readAll().contains("\r\n\r\n"))
                    answer(socket);
            });
        }
    });
}

} // namespace corvane::test
