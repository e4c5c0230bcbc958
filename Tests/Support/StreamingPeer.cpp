/*
 * Sends one response head per request and then feeds blanks into the body, driven by the socket's
 * own progress or by a timer.
 */
#include "StreamingPeer.h"

#include <QTcpSocket>
#include <QTimer>

namespace corvane::test {

namespace {
constexpr qint64 kChunk = 64 * 1024;
}

StreamingPeer::StreamingPeer(Pace pace, std::chrono::milliseconds interval)
    : m_pace(pace), m_interval(interval) {}

void StreamingPeer::answer(QTcpSocket* socket) {
    // After the opening bracket, blanks are valid JSON whitespace: a parser finds the array
    // unfinished, never malformed. The bracket isn't counted in written().
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n[");
    if (m_pace == Pace::endless) {
        // More whenever the client has taken what was written.
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
            // Topping up only below 64 KiB keeps less than 128 KiB waiting in the socket, however
            // slowly the client reads.
            if (socket->bytesToWrite() < kChunk)
                feed(socket);
        });
        feed(socket);
        return;
    }
    // Owned by the socket, so the ticks end with it.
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
