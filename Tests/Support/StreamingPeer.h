#pragma once

#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QTcpSocket;

namespace corvane::test {

// A peer on 127.0.0.1 that answers every request with "200 OK" and a JSON body of no announced
// length that never ends: as fast as the client reads (`endless`), or one byte per `interval`
// (`trickle`). Its URL ends in "/v1" like the service's.
class StreamingPeer : public QObject {
public:
    enum class Pace { endless, trickle };

    explicit StreamingPeer(Pace pace, std::chrono::milliseconds interval = std::chrono::milliseconds(100));

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server.serverPort())); }
    // Body bytes written so far, over every connection.
    qint64 written() const { return m_written; }

private:
    void answer(QTcpSocket* socket);
    void feed(QTcpSocket* socket);

    Pace m_pace;
    std::chrono::milliseconds m_interval;
    QTcpServer m_server;
    qint64 m_written = 0;
};

} // namespace corvane::test
