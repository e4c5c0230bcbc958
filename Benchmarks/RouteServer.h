/*
 * Serves canned JSON over loopback, so that a benchmark's requests go through real sockets. Bytes
 * gather per socket until a whole request is there, and its path then picks the body from a table.
 * The wrapper builds, changes and destroys the server through blocking calls onto the server's
 * thread, so its methods must be called from another thread, or they would deadlock.
 */
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <memory>

namespace corvane::bench {

// A keep-alive HTTP/1.1 server answering each path with its JSON body (404 otherwise).
class RouteServer : public QObject {
public:
    explicit RouteServer(QHash<QByteArray, QByteArray> routes) : m_routes(std::move(routes)) {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
        // Port 0 lets the system pick a free port, which port() then reports.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }
    // Answers `path` with `body` from now on.
    void setRoute(const QByteArray& path, QByteArray body) { m_routes.insert(path, std::move(body)); }

private:
    void answer(QTcpSocket* socket) {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        // One read may hold several requests or only part of one: whole ones are answered in
        // order, and a partial one stays in the buffer for the next readyRead.
        for (;;) {
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = pending.left(end);
            qsizetype length = 0;
            // Splitting at the line feed leaves a carriage return on each line, which trimmed()
            // drops; 15 is the length of "content-length:".
            for (const QByteArray& line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (pending.size() < end + 4 + length)
                return;
            pending.remove(0, end + 4 + length);
            // "GET /v1/a?b=1 HTTP/1.1" gives "/v1/a?b=1": the method is ignored, and a query is
            // part of the key.
            const QByteArray path = head.split(' ').value(1);
            const QByteArray body = m_routes.value(path);
            // A route whose body is empty also answers 404.
            socket->write((body.isEmpty() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n") +
                          QByteArray("Content-Type: application/json\r\nContent-Length: ") +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
        }
    }

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_routes;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// The server on a thread of its own, as the real service is in another process.
class ServerThread {
public:
    explicit ServerThread(QHash<QByteArray, QByteArray> routes) {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_context, [&] { m_server = std::make_unique<RouteServer>(routes); },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread() {
        // This must come before quit(): the blocking call needs the thread's event loop still
        // running to return.
        QMetaObject::invokeMethod(
            &m_context, [&] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    // Answers `path` with `body` from now on, once the server's thread has taken it.
    void setRoute(const QByteArray& path, const QByteArray& body) {
        QMetaObject::invokeMethod(
            &m_context, [&] { m_server->setRoute(path, body); }, Qt::BlockingQueuedConnection);
    }
    QUrl baseURL() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_server->port())); }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<RouteServer> m_server;
};

} // namespace corvane::bench
