#include "StreamingPeer.h"

#include <QTcpSocket>

#include <stdexcept>

namespace corvane::test {

namespace {
constexpr qint64 kChunk = 64 * 1024;
}

StreamingPeer::StreamingPeer(Pace pace, std::chrono::milliseconds interval)
    : m_pace(pace), m_interval(interval) {
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no port for the streaming peer");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (socket->readAll().contains("\r\n\r\n"))
                    answer(socket);
            });
        }
    });
}

void StreamingPeer::answer(QTcpSocket* socket) {
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n[");
    if (m_pace == Pace::endless) {
        // More whenever the client has taken what was written.
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
            if (socket->bytesToWrite() < kChunk)
                feed(socket);
        });
        feed(socket);
        return;
    }
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [this, socket] { feed(socket); });
    timer->start(m_interval);
}

void StreamingPeer::feed(QTcpSocket* socket) {
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    const QByteArray bytes = m_pace == Pace::endless ? QByteArray(kChunk, ' ') : QByteArray(" ");
    socket->write(bytes);
    m_written += bytes.size();
}

} // namespace corvane::test
