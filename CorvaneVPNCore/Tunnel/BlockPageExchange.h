#pragma once

// One request and its response over one TCP connection. The first outcome wins: the received
// bytes, or `unreachable` for a connection that fails, a send that fails, an error before any
// byte, the time-out, or a cancellation. Whatever comes later is ignored.

#include <Network/NetworkInterface.h>

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <optional>

namespace corvane {

class BlockPageExchange : public QObject {
    Q_OBJECT
public:
    BlockPageExchange(QString address, quint16 port, std::optional<platform::NetworkInterface> interface,
                      QByteArray request, std::chrono::milliseconds timeout);

    void start();
    // Ends the exchange as unreachable, as a cancelled connection does.
    void cancel();

    bool isFinished() const { return m_finished; }
    // The raw response once finished; absent when it ended unreachable.
    const std::optional<QByteArray>& result() const { return m_result; }

Q_SIGNALS:
    void finished();

private:
    void onConnected();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);
    void finish(std::optional<QByteArray> result);
    // Appends what is buffered; true once more than the response limit has arrived.
    bool drain();

    QString m_address;
    quint16 m_port;
    std::optional<platform::NetworkInterface> m_interface;
    QByteArray m_request;
    std::chrono::milliseconds m_timeout;
    QTcpSocket m_socket;
    QTimer m_timer;
    QByteArray m_received;
    std::optional<QByteArray> m_result;
    bool m_finished = false;
};

} // namespace corvane
