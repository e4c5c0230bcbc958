#pragma once

#include "LoopbackPeer.h"

#include <QUrl>

#include <chrono>

class QTcpSocket;

namespace corvane::test {

// A peer on 127.0.0.1 that answers every request with "200 OK" and a JSON body of no announced
// length that never ends: as fast as the client reads (`endless`), or one byte per `interval`
// (`trickle`). Its URL ends in "/v1" like the service's.
class StreamingPeer : public LoopbackPeer {
public:
    enum class Pace { endless, trickle };

    explicit StreamingPeer(Pace pace, std::chrono::milliseconds interval = std::chrono::milliseconds(100));

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port())); }
    // Body bytes written so far, over every connection.
    qint64 written() const { return m_written; }

private:
    void answer(QTcpSocket* socket) override;
    void feed(QTcpSocket* socket);

    Pace m_pace;
    std::chrono::milliseconds m_interval;
    qint64 m_written = 0;
};

} // namespace corvane::test
