#pragma once

#include <QTcpServer>

class QTcpSocket;

namespace corvane::test {

// A peer on 127.0.0.1 that hands each connection's request to `answer` once its head has arrived;
// the connection goes when the client closes it.
class LoopbackPeer : public QObject {
public:
    quint16 port() const { return m_server.serverPort(); }

protected:
    LoopbackPeer();

    virtual void answer(QTcpSocket* socket) = 0;

private:
    QTcpServer m_server;
};

} // namespace corvane::test
