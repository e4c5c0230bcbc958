/*
 * Plays the extension's end of the link over a local socket. onNewConnection admits clients,
 * onReadyRead cuts their bytes into frames, and handle turns each frame into a change of the
 * pretend tunnel and one reply. setStatus tells every client about a status change, whoever caused
 * it. Two members tie this together: m_holding gathers the writes made during a read, and
 * m_attempt lets a connect timer see whether its start is still the latest.
 */
#include "ExtensionServer.h"

#include "Tunnel/StartFailures.h"

#include <Bundle/Bundle.h>
#include <Defaults/Defaults.h>
#include <TunnelProvider/ExtensionLauncher.h>
#include <TunnelProvider/MessagePayload.h>
#include <TunnelProvider/PeerCredentials.h>
#include <TunnelProvider/PropertyListJson.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace corvane::development {

namespace {

// The same word is a call's name, an event's name and the key that carries the status text.
const QString kStatus = QStringLiteral("status");

platform::Defaults* appGroup() {
    const auto name = platform::Bundle::main().string(QStringLiteral("CorvaneVPNAppGroup"));
    return name ? platform::Defaults::suite(*name) : nullptr;
}

} // namespace

ExtensionServer::ExtensionServer(QString socketPath, Behaviour behaviour)
    : m_socketPath(std::move(socketPath)), m_behaviour(std::move(behaviour)) {
    connect(&m_server, &QLocalServer::newConnection, this, &ExtensionServer::onNewConnection);
}

// A process that ended abruptly leaves its socket file behind, and listening would fail on it, so
// it is removed first. The access option takes effect only when set before listening.
bool ExtensionServer::listen() {
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(m_socketPath);
}

void ExtensionServer::onNewConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // A refused socket never enters m_clients, so it gets no events and its frames are not
        // read.
        if (!platform::PeerCredentials::isSameUser(socket->socketDescriptor())) {
            std::fprintf(stderr, "refused a link from another user\n");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // onReadyRead finds the reader through this entry, so the client is stored before its
        // signals are connected. The disconnected slot takes it out again, which keeps setStatus
        // from writing to a deleted socket.
        m_clients.insert(socket, Client{socket, {}});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_clients.remove(socket);
            socket->deleteLater();
        });
    }
}

void ExtensionServer::onReadyRead(QLocalSocket* socket) {
    auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    // Everything answered to what arrived together leaves together: one write, one wake-up for
    // the application.
    m_holding = true;
    try {
        it->reader.append(socket->readAll());
        // The reader belongs to the client and outlasts this call, so a frame that arrives in
        // pieces can be completed by a later read.
        while (const auto frame = it->reader.next()) {
            // A stalling server still takes frames off the link but drops them: even "quit" has no
            // effect, and nothing is journaled.
            if (!m_behaviour.stall)
                handle(socket, *frame);
            // If the client was removed while its frame was handled, the iterator and its reader
            // are gone, and another turn of the loop would use them.
            if (!m_clients.contains(socket))
                break;
        }
    } catch (const platform::FrameError&) {
        // A frame error ends this link and leaves the others alone. The entry goes first; if abort
        // then runs the disconnected slot, its removal finds nothing.
        m_clients.remove(socket);
        socket->abort();
        socket->deleteLater();
    }
    m_holding = false;
    // A status event may have been written to other clients during the hold, so all of them are
    // flushed, not just the one that was read.
    for (const Client& client : std::as_const(m_clients))
        if (client.socket->bytesToWrite() > 0)
            client.socket->flush();
}

void ExtensionServer::handle(QLocalSocket* socket, const platform::ReceivedFrame& frame) {
    const QJsonObject& request = frame.object;
    const QString call = request.value(QStringLiteral("call")).toString();
    QJsonObject reply{{QStringLiteral("reply"), request.value(QStringLiteral("id"))}};
    QByteArray payload;
    journal(call);
    bool quitting = false;
    bool connectNow = false;
    if (call == kStatus) {
        // The application decides by it whether this extension is replaced by the one it offers.
        if (const auto version = platform::Bundle::main().version())
            reply.insert(platform::ExtensionLauncher::bundleVersionKey, *version);
        // A program built for release refuses a stand-in that carries no traffic.
        reply.insert(platform::ExtensionLauncher::developmentKey, true);
    } else if (call == QLatin1String("quit")) {
        quitting = true;
    } else if (call == QLatin1String("start")) {
        connectNow = start(frame);
    } else if (call == QLatin1String("stop")) {
        // Counting up here makes a waiting connect timer find itself outdated; otherwise a tunnel
        // stopped during the connect delay would still come up.
        ++m_attempt;
        setStatus(platform::VPNStatus::disconnecting);
        m_tunnel.connectedSince.reset();
        setStatus(platform::VPNStatus::disconnected);
    } else if (call == QLatin1String("message")) {
        payload = handleMessage(frame, reply);
    } else {
        reply.insert(QStringLiteral("error"), QStringLiteral("unknown call"));
    }
    // The status is read after the call has run, so a stop is answered with "disconnected" and a
    // start with "connecting". The events that the call caused were written before this reply.
    reply.insert(kStatus, platform::vpnStatusText(m_tunnel.status));
    send(socket, reply, payload);
    // Without a delay the tunnel comes up right after the reply, as it would after a timer, but
    // without another turn of the event loop.
    if (connectNow)
        finishConnecting();
    if (quitting) {
        // Closing removes the socket, so nobody reaches this process any more; then it ends.
        m_server.close();
        // The reply to "quit" is still held at this point. Quitting from the event loop lets
        // onReadyRead flush it first.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
}

QByteArray ExtensionServer::handleMessage(const platform::ReceivedFrame& request, QJsonObject& reply) {
    // A missing payload and one that fails to decode both leave this empty and get the same error.
    std::optional<ProviderMessage> message;
    try {
        if (const auto data = platform::MessagePayload::read(request))
            message = ProviderMessage::fromJsonData(*data);
    } catch (const std::exception&) {
    }
    if (!message) {
        reply.insert(QStringLiteral("error"), QStringLiteral("malformed message"));
        return {};
    }
    // The first key names the case; nothing secret is written.
    if (!m_behaviour.journalPath.isEmpty())
        journal(QStringLiteral("message ") +
                QJsonDocument::fromJson(message->jsonData()).object().keys().value(0));
    // The message is applied before ignoreConfig is looked at: the new configuration does take
    // effect, and only the status data is missing from the reply.
    m_tunnel.apply(*message);
    if (message->is<ProviderMessage::SetConfig>() && m_behaviour.ignoreConfig)
        return {};
    return platform::MessagePayload::attach(reply, statusData());
}

const QByteArray& ExtensionServer::statusData() {
    // The status carries whole seconds, so the pretend one changes at most once a second: each
    // change is encoded once.
    const TunnelStatus status =
        m_tunnel.tunnelStatus(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC));
    // Comparing the whole status means that a message which changes nothing reported reuses the
    // stored bytes within the same second. The returned reference holds until a later call encodes
    // anew.
    if (!m_lastStatus || !(m_lastStatus->first == status))
        m_lastStatus.emplace(status, status.jsonData());
    return m_lastStatus->second;
}

bool ExtensionServer::start(const platform::ReceivedFrame& request) {
    // A reconnect hands over the configuration of the last start: read once.
    const QByteArray payload = request.payload.value_or(QByteArray());
    // The raw payload is the key, so equal bytes skip the parsing. A start without a payload
    // counts as an empty one and yields an empty configuration.
    if (!m_configuration || m_configuration->first != payload)
        m_configuration.emplace(payload, platform::PropertyListJson::mapFromJson(
                                             QJsonDocument::fromJson(payload)
                                                 .object()
                                                 .value(QStringLiteral("providerConfiguration"))
                                                 .toObject()));
    const QVariantMap& configuration = m_configuration->second;
    const QVariantMap options =
        platform::PropertyListJson::mapFromJson(request.object.value(QStringLiteral("options")).toObject());
    // The configuration comes from the payload, the secrets from the frame's own options. Both
    // replace what the tunnel had, so whatever a message set earlier lasts only until the next
    // start. Bytes that don't decode leave the value empty.
    m_tunnel.config = m_configs.read(configuration.value(QStringLiteral("lastConfig")).toByteArray());
    m_tunnel.secrets = m_secrets.read(options.value(QStringLiteral("secrets")).toByteArray());
    // The journal learns only whether secrets came, not what they are.
    journal(QStringLiteral("started for ") + configuration.value(QStringLiteral("locationCode")).toString() +
            (m_tunnel.secrets ? QStringLiteral(" with secrets") : QStringLiteral(" without secrets")));
    m_tunnel.onBackup = false;
    setStatus(platform::VPNStatus::connecting);
    const quint64 attempt = ++m_attempt;
    if (m_behaviour.connectDelay <= std::chrono::milliseconds(0))
        return true;
    // For example, a start takes attempt 1, a stop makes it 2 and another start 3. The first timer
    // compares 1 with 3 and does nothing; the second finds 3 and connects.
    QTimer::singleShot(m_behaviour.connectDelay, this, [this, attempt] {
        if (attempt == m_attempt)
            finishConnecting();
    });
    return false;
}

void ExtensionServer::finishConnecting() {
    if (m_behaviour.refuseStart) {
        // The failure is recorded before the event goes out, so an application that reacts to the
        // event can already find the record.
        StartFailures::record(appGroup(), QDateTime::currentDateTimeUtc());
        setStatus(platform::VPNStatus::disconnected,
                  QStringLiteral("The tunnel extension refused to start."));
        return;
    }
    m_tunnel.connectedSince = QDateTime::currentDateTimeUtc();
    setStatus(platform::VPNStatus::connected);
    // _Exit skips destructors and exit handlers, so the process vanishes as in a crash, without
    // closing its links in order. A stop in the meantime doesn't cancel this timer.
    if (m_behaviour.quitAfterConnected)
        QTimer::singleShot(*m_behaviour.quitAfterConnected, qApp, [] { std::_Exit(3); });
}

void ExtensionServer::setStatus(platform::VPNStatus status, const QString& error) {
    m_tunnel.status = status;
    const auto event = [&] {
        QJsonObject object{{QStringLiteral("event"), kStatus}, {kStatus, platform::vpnStatusText(status)}};
        if (!error.isEmpty())
            object.insert(QStringLiteral("error"), error);
        return platform::Frame::encode(object);
    };
    // The events without an error are the same every time: each is encoded once.
    QByteArray frame;
    // The stored frames are keyed by status alone, so a frame with an error text must stay out, or
    // later events would repeat that error. An empty entry means not encoded yet.
    if (error.isEmpty()) {
        QByteArray& known = m_eventFrames[status];
        if (known.isEmpty())
            known = event();
        frame = known;
    } else {
        frame = event();
    }
    for (const Client& client : std::as_const(m_clients))
        write(client.socket, frame);
}

void ExtensionServer::send(QLocalSocket* socket, const QJsonObject& object, QByteArrayView payload) {
    write(socket, platform::Frame::encode(object, payload));
}

void ExtensionServer::write(QLocalSocket* socket, const QByteArray& frame) {
    socket->write(frame);
    // Outside a read, as when a timer changes the status, nobody flushes later, so the frame is
    // pushed out here.
    if (!m_holding)
        socket->flush();
}

void ExtensionServer::journal(const QString& line) {
    if (m_behaviour.journalPath.isEmpty())
        return;
    // The file is opened and closed for each line, so a reader sees the line at once and a sudden
    // exit doesn't lose it. If it can't be opened, the line is dropped and the call goes on.
    QFile file(m_behaviour.journalPath);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(line.toUtf8() + '\n');
}

} // namespace corvane::development
