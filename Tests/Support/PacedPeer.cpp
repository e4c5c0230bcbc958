/*
 * Sends one body in timed chunks so that a test can watch a download in progress. Each connection
 * has its own timer and position, while the hold, the release and the written count are shared by
 * all connections.
 */
#include "PacedPeer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace corvane::test {

PacedPeer::PacedPeer(QByteArray body, qint64 chunk, std::chrono::milliseconds interval)
    : m_body(std::move(body)), m_chunk(chunk), m_interval(interval) {}

QUrl PacedPeer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void PacedPeer::release() {
    m_released = true;
}

void PacedPeer::answer(QTcpSocket* socket) {
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/gzip\r\nContent-Length: " +
                  QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n");
    auto sent = std::make_shared<qint64>(0);
    // As a child of the socket the timer goes with it, so feed() never gets a deleted socket.
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [this, socket, sent] { feed(socket, *sent); });
    timer->start(m_interval);
}

void PacedPeer::feed(QTcpSocket* socket, qint64& sent) {
    if (socket->state() != QAbstractSocket::ConnectedState || sent >= m_body.size())
        return;
    const bool held = m_holdAfter >= 0 && sent >= m_holdAfter && !m_released;
    if (held) {
        // Emitted again at each tick until the release.
        Q_EMIT holding();
        return;
    }
    qint64 size = std::min(m_chunk, m_body.size() - sent);
    // Cuts the chunk so that it ends exactly at the hold: with chunks of 1000 and a hold at 2500,
    // the writes are 1000, 1000 and 500.
    if (m_holdAfter > sent && !m_released)
        size = std::min(size, m_holdAfter - sent);
    socket->write(m_body.mid(sent, size));
    sent += size;
    m_written += size;
}

} // namespace corvane::test
