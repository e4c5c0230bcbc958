#pragma once

#include "LoopbackPeer.h"

#include <QByteArray>
#include <QUrl>

#include <chrono>

class QTcpSocket;

namespace corvane::test {

// A peer on 127.0.0.1 that answers every request with "200 OK" and one body of announced length,
// at a bounded rate: `chunk` bytes every `interval`. It can hold the rest of the body after some
// bytes until released, so that a test sees a download half-way.
class PacedPeer : public LoopbackPeer {
    Q_OBJECT
public:
    PacedPeer(QByteArray body, qint64 chunk, std::chrono::milliseconds interval);

    QUrl url(const QString& path) const;
    // Holds the body once `bytes` of it went out, until release().
    void holdAfter(qint64 bytes) { m_holdAfter = bytes; }
    void release();
    // Body bytes written so far, over every connection.
    qint64 written() const { return m_written; }

Q_SIGNALS:
    void holding();

private:
    void answer(QTcpSocket* socket) override;
    void feed(QTcpSocket* socket, qint64& sent);

    QByteArray m_body;
    qint64 m_chunk;
    std::chrono::milliseconds m_interval;
    qint64 m_holdAfter = -1;
    bool m_released = false;
    qint64 m_written = 0;
};

} // namespace corvane::test
