/*
 * Turns the signals of a QNetworkReply into something a coroutine can wait for, and reads the head
 * and then the body from it. ReplyWatcher resumes the waiting coroutine on any sign of progress or
 * when its timer runs out. ReplyExchange loops around it: after each wake it checks the reply's
 * state afresh, and it throws a TransportError on cancellation, loss, time-out or a network error.
 * waitForHead has to finish before head is called, and next is then called until it returns
 * nothing.
 */
#include "HTTP/ReplyExchange.h"

#include "HTTP/Transport.h"

namespace corvane::platform::http {

ReplyWatcher::ReplyWatcher(QNetworkReply* reply, CancellationState* cancellation) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { wake(false); });
    const auto progress = [this] { wake(true); };
    connect(reply, &QNetworkReply::metaDataChanged, this, progress);
    connect(reply, &QNetworkReply::readyRead, this, progress);
    connect(reply, &QNetworkReply::uploadProgress, this, progress);
    connect(reply, &QNetworkReply::downloadProgress, this, progress);
    connect(reply, &QNetworkReply::finished, this, progress);
    // Losing the reply and cancelling count as progress too: they end the wait at once, and
    // throwIfCancelledOrGone then finds the reason.
    connect(reply, &QObject::destroyed, this, progress);
    connect(cancellation, &CancellationState::cancelled, this, progress);
}

// Holds a single waiter, so a second wait must not begin before the first has been resumed.
void ReplyWatcher::arm(std::coroutine_handle<> waiter, std::chrono::milliseconds within) {
    m_waiter = waiter;
    m_armed = true;
    m_progressed = false;
    m_timer.start(within);
}

void ReplyWatcher::wake(bool progressed) {
    if (!m_armed)
        return;
    // The first event wins. Signals that arrive before the queued resume find the watcher
    // disarmed, so the coroutine is resumed once per wait and the recorded outcome stands.
    m_armed = false;
    m_progressed = progressed;
    m_timer.stop();
    // Resumed from the event loop, never from inside the reply's own signal: the coroutine may
    // end the exchange and delete the reply.
    QMetaObject::invokeMethod(this, &ReplyWatcher::resumeWaiter, Qt::QueuedConnection);
}

void ReplyWatcher::resumeWaiter() {
    // The handle is cleared before resuming, because the coroutine may arm the watcher again or
    // destroy it. Nothing here may touch a member after the resume.
    if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}

namespace {

// A reply that has a status also carries an error for most statuses of 400 and more (content,
// server and protocol errors, 407's proxy error); those are answers. What breaks the exchange
// itself is a connection-level error or a malformed response.
bool isExchangeFailure(QNetworkReply::NetworkError error) {
    // Relies on the numeric order of Qt's enum, where connection errors come before the proxy
    // ones. RemoteHostClosedError (2) is a failure, while ContentNotFoundError (203), which Qt
    // sets for a 404, is not.
    return error != QNetworkReply::NoError && (int(error) < int(QNetworkReply::ProxyConnectionRefusedError) ||
                                               error == QNetworkReply::ProtocolFailure);
}

TransportError::Kind kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return TransportError::Kind::notConnected;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return TransportError::Kind::cannotConnect;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return TransportError::Kind::timedOut;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return TransportError::Kind::connectionLost;
    case QNetworkReply::OperationCanceledError:
        return TransportError::Kind::cancelled;
    // Whatever isn't listed ends up here, a failed TLS handshake for instance; the reply's error
    // text still tells them apart.
    default:
        return TransportError::Kind::other;
    }
}

} // namespace

// The deadline starts running with construction. The watcher needs the token's notifier, so it
// must be initialised before the token is moved into its member.
ReplyExchange::ReplyExchange(std::shared_ptr<QNetworkAccessManager> manager, QNetworkReply* reply,
                             const NetworkTransportSettings& settings, CancellationToken cancellation)
    : m_manager(std::move(manager)), m_reply(reply),
      m_watcher(std::make_unique<ReplyWatcher>(reply, cancellation.notifier())),
      m_cancellation(std::move(cancellation)), m_timeout(settings.timeout),
      m_deadline(settings.deadline ? QDeadlineTimer(*settings.deadline)
                                   : QDeadlineTimer(QDeadlineTimer::Forever)),
      m_throughput(settings.minimumThroughput) {}

ReplyExchange::~ReplyExchange() {
    // The watcher goes first, because abort() emits finished and that must not wake a coroutine
    // any more. The reply may already be gone, hence the check below.
    m_watcher.reset();
    if (m_reply) {
        if (!m_reply->isFinished())
            m_reply->abort();
        delete m_reply.data();
    }
}

void ReplyExchange::throwIfCancelledOrGone() {
    // Cancellation is looked at first, so a cancelled call reports that even when the reply has
    // vanished as well.
    if (m_cancellation.isCancelled()) {
        if (m_reply && !m_reply->isFinished())
            m_reply->abort();
        throw TransportError(TransportError::Kind::cancelled, QStringLiteral("The request was cancelled."));
    }
    if (!m_reply)
        throw TransportError(TransportError::Kind::connectionLost,
                             QStringLiteral("The exchange ended before it was complete."));
}

std::chrono::milliseconds ReplyExchange::nextWait() {
    // Progress doesn't move the deadline: a peer that sends a byte now and then ends here too.
    if (m_deadline.hasExpired())
        failTimedOut();
    // A deadline without end reports -1 as its remaining time, which would win the minimum below.
    // Otherwise the shorter one counts: a 20 s time-out with 5 s left waits 5 s.
    if (m_deadline.isForever())
        return m_timeout;
    return std::min(m_timeout, std::chrono::milliseconds(m_deadline.remainingTime()));
}

void ReplyExchange::checkThroughput() {
    if (!m_throughput || m_reply->isFinished())
        return;
    // The first window opens with the body's first read; each one is judged when it has ended.
    if (m_windowEnd.isForever()) {
        m_windowEnd.setRemainingTime(m_throughput->window);
        return;
    }
    if (!m_windowEnd.hasExpired())
        return;
    // With a minimum of 1000 bytes, 999 in the window fail and 1000 pass. The next window is then
    // counted from now, not from the end of the last one.
    if (m_windowBytes < m_throughput->bytes)
        failTimedOut();
    m_windowBytes = 0;
    m_windowEnd.setRemainingTime(m_throughput->window);
}

// Aborting emits signals, but no wait is armed at this point, so they wake nothing.
void ReplyExchange::failTimedOut() {
    if (m_reply && !m_reply->isFinished())
        m_reply->abort();
    throw TransportError(TransportError::Kind::timedOut, QStringLiteral("The request timed out."));
}

void ReplyExchange::failFromReply() const {
    throw TransportError(kindOf(m_reply->error()), m_reply->errorString());
}

QCoro::Task<void> ReplyExchange::waitForHead() {
    for (;;) {
        throwIfCancelledOrGone();
        // The status is tested before the finished state, so a 404 that has already ended with a
        // Qt error still counts as an answer.
        if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            co_return;
        if (m_reply->isFinished())
            failFromReply();
        // A wake may mean no more than upload progress, hence the loop. Each round gets the full
        // time-out again, bounded by the deadline.
        const bool progressed = co_await m_watcher->nextProgress(nextWait());
        if (!progressed)
            failTimedOut();
    }
}

Response ReplyExchange::head() const {
    Response response;
    response.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto& [name, value] : m_reply->rawHeaderPairs())
        response.headerFields.append(QString::fromLatin1(name), QString::fromLatin1(value));
    return response;
}

QCoro::Task<std::optional<QByteArray>> ReplyExchange::next() {
    for (;;) {
        throwIfCancelledOrGone();
        // Needed besides the check in nextWait, which isn't reached while data keeps arriving. A
        // finished reply is exempt, since all its bytes are already here.
        if (!m_reply->isFinished() && m_deadline.hasExpired())
            failTimedOut();
        checkThroughput();
        // Buffered bytes go out before the end or an error is reported, so what arrived before a
        // broken connection is still delivered.
        if (m_reply->bytesAvailable() > 0) {
            QByteArray bytes = m_reply->readAll();
            m_windowBytes += bytes.size();
            co_return bytes;
        }
        if (m_reply->isFinished()) {
            // A connection that broke midway throws here, so a truncated body isn't taken for a
            // complete one.
            if (isExchangeFailure(m_reply->error()))
                failFromReply();
            co_return std::nullopt;
        }
        const bool progressed = co_await m_watcher->nextProgress(nextWait());
        if (!progressed)
            failTimedOut();
    }
}

} // namespace corvane::platform::http
