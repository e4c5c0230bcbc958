/*
 * Serves one body over HTTP on the loopback address, a piece per timer tick, so that a test can
 * watch a download in progress. Each connection starts from the beginning with its own timer,
 * while the written total and the release are shared by all. With a hold point set, sending stops
 * there until release().
 */
#include "PacedPeer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace corvane::test {

PacedPeer::PacedPeer(QByteArray body, qint64 chunk, std::chrono::milliseconds interval)
    : m_body(std::move(body)), m_chunk(chunk), m_interval(interval) {
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no port for the paced peer");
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

QUrl PacedPeer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void PacedPeer::release() {
    m_released = true;
}

void PacedPeer::answer(QTcpSocket* socket) {
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/gzip\r\nContent-Length: " +
                  QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n");
    // Shared with the timer's handler because the count must outlive this call. The timer belongs
    // to the socket and ends with it.
    auto sent = std::make_shared<qint64>(0);
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [this, socket, sent] { feed(socket, *sent); });
    timer->start(m_interval);
}

void PacedPeer::feed(QTcpSocket* socket, qint64& sent) {
    if (socket->state() != QAbstractSocket::ConnectedState || sent >= m_body.size())
        return;
    const bool held = m_holdAfter >= 0 && sent >= m_holdAfter && !m_released;
    // Repeated on each tick while held.
    if (held) {
        Q_EMIT holding();
        return;
    }
    qint64 size = std::min(m_chunk, m_body.size() - sent);
    // Shortens the piece to stop exactly at the hold point: with 200 sent, a chunk of 100 and a
    // hold at 250, it sends 50.
    if (m_holdAfter > sent && !m_released)
        size = std::min(size, m_holdAfter - sent);
    socket->write(m_body.mid(sent, size));
    sent += size;
    m_written += size;
}

} // namespace corvane::test
