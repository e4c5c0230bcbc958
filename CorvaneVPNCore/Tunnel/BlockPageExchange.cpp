#include "Tunnel/BlockPageExchange.h"

#include "Tunnel/BlockPage.h"

namespace corvane {

BlockPageExchange::BlockPageExchange(QString address, quint16 port,
                                     std::optional<platform::NetworkInterface> interface, QByteArray request,
                                     std::chrono::milliseconds timeout)
    : m_address(std::move(address)), m_port(port), m_interface(std::move(interface)),
      m_request(std::move(request)), m_timeout(timeout) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    connect(&m_socket, &QTcpSocket::connected, this, &BlockPageExchange::onConnected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &BlockPageExchange::onReadyRead);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &BlockPageExchange::onError);
    // A clean close without an error signal still ends the stream.
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        drain();
        finish(m_received);
    });
}

void BlockPageExchange::start() {
    m_timer.start(m_timeout);
    const QHostAddress target(m_address);
    if (m_interface) {
        // Required interface: leave from its own address of the target's protocol, or not at all.
        std::optional<QHostAddress> source;
        for (const QHostAddress& a : m_interface->addresses)
            if (a.protocol() == target.protocol()) {
                source = a;
                break;
            }
        if (!source || !m_socket.bind(*source)) {
            finish(std::nullopt);
            return;
        }
    }
    m_socket.connectToHost(target, m_port);
}

void BlockPageExchange::cancel() {
    finish(std::nullopt);
}

void BlockPageExchange::onConnected() {
    if (m_finished)
        return;
    if (m_socket.write(m_request) != m_request.size())
        finish(std::nullopt);
}

bool BlockPageExchange::drain() {
    while (m_socket.bytesAvailable() > 0) {
        m_received.append(m_socket.read(BlockPage::readChunk));
        if (m_received.size() > BlockPage::responseLimit)
            return true;
    }
    return false;
}

void BlockPageExchange::onReadyRead() {
    if (m_finished)
        return;
    if (drain())
        finish(m_received);
}

void BlockPageExchange::onError(QAbstractSocket::SocketError error) {
    if (m_finished)
        return;
    drain();
    // The service closing the connection is the end of an HTTP/1.0 answer, even an empty one.
    if (error == QAbstractSocket::RemoteHostClosedError || !m_received.isEmpty())
        finish(m_received);
    else
        finish(std::nullopt);
}

void BlockPageExchange::finish(std::optional<QByteArray> result) {
    if (m_finished)
        return;
    m_finished = true;
    m_result = std::move(result);
    m_timer.stop();
    m_socket.disconnect(this);
    m_socket.abort();
    // Announced from the event loop: the waiter may destroy the exchange, and must not do so
    // inside one of the socket's own signals.
    QTimer::singleShot(0, this, [this] { Q_EMIT finished(); });
}

} // namespace corvane
