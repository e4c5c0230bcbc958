/*
 * Carries requests and replies over one local socket to the tunnel extension, with many calls able
 * to wait at once. call() opens the link if needed, numbers the request, files a PendingCall under
 * that number and suspends; onReadyRead() matches each reply by number and wakes its caller, or
 * passes an event on as a signal. A missed deadline, a malformed frame or a lost socket ends in
 * close(), which fails all the calls still waiting. The next call() then opens a new connection.
 * Coroutines hold a QPointer to the link, since it may be destroyed while they are suspended.
 */
#include "TunnelProvider/ExtensionLink.h"

#include "TunnelProvider/PeerCredentials.h"
#include "TunnelProvider/TunnelProviderError.h"

#include <Log/Logger.h>

#include <QCoroLocalSocket>
#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QFileInfo>

namespace corvane::platform {

namespace {

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn.mac"), QStringLiteral("tunnel-link"));
    return logger;
}

std::chrono::milliseconds remaining(const QDeadlineTimer& deadline) {
    return std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime()));
}

} // namespace

// The meeting point of a suspended call() and whoever ends it. The outcome is stored in reply or
// error first and settle() follows, since the woken caller reads them right away; once one is set,
// later outcomes are ignored.
class ExtensionLink::PendingCall : public QObject {
    Q_OBJECT
public:
    std::optional<ReceivedFrame> reply;
    std::optional<TunnelProviderError> error;

    void settle() { Q_EMIT settled(); }

Q_SIGNALS:
    void settled();
};

ExtensionLink::ExtensionLink(QString socketPath, std::optional<uid_t> expectedUid, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_expectedUid(expectedUid) {}

ExtensionLink::~ExtensionLink() {
    // Callers still waiting are woken with linkClosed while the members they touch exist. Unlike
    // close(), this does not emit closed().
    failAll();
}

// Returns with the link open or throws, except when the link is destroyed while connecting: then
// it returns quietly, and call() finds that out through its own QPointer.
QCoro::Task<void> ExtensionLink::open(std::chrono::milliseconds deadlineIn) {
    const QDeadlineTimer deadline(deadlineIn);
    QPointer<ExtensionLink> self(this);
    // A loop, because another waiter may have begun a new attempt before this one resumes. After a
    // success m_open is set and the call is done; after a failure the waiter goes on to make its
    // own attempt with the time it has left.
    while (m_opening) {
        // Another call is connecting: share its outcome.
        const auto settled = co_await qCoro(this, &ExtensionLink::openingFinished, remaining(deadline));
        if (!self)
            throw TunnelProviderError(TunnelProviderError::Kind::linkClosed,
                                      QStringLiteral("The link ended."));
        if (!settled)
            throw TunnelProviderError(TunnelProviderError::Kind::timedOut,
                                      QStringLiteral("The tunnel extension didn't answer in time."));
    }
    if (m_open)
        co_return;
    if (!QFileInfo::exists(m_socketPath))
        throw TunnelProviderError(TunnelProviderError::Kind::notRunning,
                                  QStringLiteral("The tunnel extension is not running."));

    // Set before the first suspension below, so that a second caller waits instead of making a
    // second socket.
    m_opening = true;
    auto* socket = new QLocalSocket(this);
    socket->setServerName(m_socketPath);
    // A refused connection (a socket left behind by an extension that ended) fails at once; only
    // a connection still in progress is awaited.
    socket->connectToServer(QIODevice::ReadWrite);
    bool connected = socket->state() == QLocalSocket::ConnectedState;
    if (!connected && socket->state() != QLocalSocket::UnconnectedState) {
        connected = co_await qCoro(socket).waitForConnected(remaining(deadline));
        if (!self)
            co_return;
    }
    // Cleared before openingFinished is emitted on either path; a waiter woken with it still set
    // would go back to waiting.
    m_opening = false;
    // Collected rather than thrown at once, so that both failures share the same cleanup. The
    // peer's user is checked before any request is written.
    std::optional<TunnelProviderError> failure;
    if (!connected) {
        failure = TunnelProviderError(TunnelProviderError::Kind::notRunning,
                                      QStringLiteral("The tunnel extension is not running."));
    } else if (!PeerCredentials::isSameUser(socket->socketDescriptor(), m_expectedUid)) {
        log().error("refused a tunnel link peer of another user on %1", {publicValue(m_socketPath)});
        failure = TunnelProviderError(TunnelProviderError::Kind::peerRefused,
                                      QStringLiteral("The tunnel extension runs as another user."));
    }
    if (failure) {
        socket->abort();
        socket->deleteLater();
        // Waiters are woken before the throw, or they would sit until their own deadlines.
        Q_EMIT openingFinished();
        throw *failure;
    }

    m_socket = socket;
    // A fresh reader, so that half a frame left from an earlier connection can't mix with the new
    // stream.
    m_reader = FrameReader();
    m_open = true;
    connect(socket, &QLocalSocket::readyRead, this, &ExtensionLink::onReadyRead);
    connect(socket, &QLocalSocket::disconnected, this, &ExtensionLink::close);
    connect(socket, &QLocalSocket::errorOccurred, this, &ExtensionLink::close);
    Q_EMIT openingFinished();
    // Bytes that came in before readyRead was connected may not be signalled again, so they are
    // read here.
    if (socket->bytesAvailable() > 0)
        onReadyRead();
}

QCoro::Task<ReceivedFrame> ExtensionLink::call(QJsonObject request, std::chrono::milliseconds deadlineIn,
                                               QByteArray payload) {
    // One deadline covers connecting and waiting: if opening takes 200 of 1000 ms, the reply has
    // 800 ms.
    const QDeadlineTimer deadline(deadlineIn);
    QPointer<ExtensionLink> self(this);
    // An open link needs no second coroutine per call.
    if (!m_open)
        co_await open(remaining(deadline));
    if (!self || !m_open)
        throw TunnelProviderError(TunnelProviderError::Kind::linkClosed, QStringLiteral("The link ended."));

    // The number is never reused within this link, even across reconnects. It replaces any id the
    // caller put in the request.
    const qint64 id = m_nextID++;
    request.insert(QStringLiteral("id"), id);
    // The coroutine owns the PendingCall and the table only refers to it, so the entry has to be
    // removed before this function ends.
    auto pending = std::make_unique<PendingCall>();
    m_pending.insert(id, pending.get());
    m_socket->write(Frame::encode(request, payload));
    // Written now rather than on the next turn of the event loop, which the reply must wait for.
    m_socket->flush();

    const auto settled = co_await qCoro(pending.get(), &PendingCall::settled, remaining(deadline));
    if (!self)
        throw TunnelProviderError(TunnelProviderError::Kind::linkClosed, QStringLiteral("The link ended."));
    m_pending.remove(id);
    if (!settled) {
        // An extension that doesn't answer one call can't be trusted with the next.
        log().error("the tunnel extension missed a deadline");
        // The other calls get the timeout as their error before close() runs, because failAll()
        // would otherwise mark them linkClosed. This call's own entry is already out of the table.
        for (const auto& other : std::as_const(m_pending))
            if (other && !other->reply && !other->error)
                other->error =
                    TunnelProviderError(TunnelProviderError::Kind::timedOut,
                                        QStringLiteral("The tunnel extension didn't answer in time."));
        close();
        throw TunnelProviderError(TunnelProviderError::Kind::timedOut,
                                  QStringLiteral("The tunnel extension didn't answer in time."));
    }
    if (pending->error)
        throw *pending->error;
    ReceivedFrame reply = std::move(*pending->reply);
    // A string under "error" is the extension's refusal, and its text becomes the exception's
    // message. A value of another type there is returned as part of an ordinary reply.
    const QJsonValue error = reply.object.value(QStringLiteral("error"));
    if (error.isString())
        throw TunnelProviderError(TunnelProviderError::Kind::refused, error.toString());
    co_return reply;
}

void ExtensionLink::onReadyRead() {
    if (!m_socket)
        return;
    try {
        m_reader.append(m_socket->readAll());
        while (const auto frame = m_reader.next()) {
            if (const std::optional<qint64> id = Frame::replyID(frame->object)) {
                // An unknown number gives a null entry, so such a reply is dropped, as is a second
                // reply to the same call.
                const auto pending = m_pending.value(*id);
                if (pending && !pending->reply && !pending->error) {
                    pending->reply = std::move(*frame);
                    pending->settle();
                }
            } else if (frame->object.value(QStringLiteral("event")).isString()) {
                Q_EMIT event(frame->object);
            } else {
                // A frame that is neither a reply nor an event is treated like one that can't be
                // decoded: the handler below ends the link.
                throw FrameError();
            }
            // Waking a caller or emitting an event can run code that closes the link, and the
            // frames still in the reader belong to that ended connection.
            if (!m_socket)
                return;
        }
    } catch (const FrameError&) {
        log().error("the tunnel extension sent a malformed frame");
        // Recorded before close() so that waiting callers learn of the malformed answer and not
        // merely that the link ended.
        for (const auto& pending : std::as_const(m_pending))
            if (pending && !pending->reply && !pending->error)
                pending->error =
                    TunnelProviderError(TunnelProviderError::Kind::malformed,
                                        QStringLiteral("The tunnel extension sent a malformed answer."));
        close();
    }
}

void ExtensionLink::close() {
    if (!m_socket)
        return;
    QLocalSocket* socket = m_socket;
    // Cleared first, so that a nested call to close() returns at once. The signals are then cut
    // off before abort(), which would otherwise report back here.
    m_socket = nullptr;
    m_open = false;
    socket->disconnect(this);
    socket->abort();
    // Deleted later because close() may be running inside one of this socket's own signals.
    socket->deleteLater();
    failAll();
    Q_EMIT closed();
}

void ExtensionLink::failAll() {
    // Works on a copy with the table already empty, since a woken caller removes its entry and
    // frees its PendingCall while this loop is still running.
    const auto pending = m_pending;
    m_pending.clear();
    for (const auto& call : pending) {
        if (!call)
            continue;
        // A call that already has a reply or a more exact error, such as timedOut, keeps it and is
        // just woken.
        if (!call->reply && !call->error)
            call->error = TunnelProviderError(TunnelProviderError::Kind::linkClosed,
                                              QStringLiteral("The tunnel extension went away."));
        call->settle();
    }
}

} // namespace corvane::platform

#include "ExtensionLink.moc"
