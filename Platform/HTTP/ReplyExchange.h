#pragma once

#include "HTTP/Body.h"
#include "HTTP/CancellationToken.h"
#include "HTTP/Message.h"
#include "HTTP/NetworkTransport.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>

namespace corvane::platform::http {

// Turns everything that can move an exchange on (reply signals, the reply's end, cancellation)
// into one wake-up of the waiting coroutine, or a time-out when nothing happens. At most one
// resumption is ever pending, and it goes with the watcher when the watcher is destroyed.
class ReplyWatcher : public QObject {
    Q_OBJECT
public:
    ReplyWatcher(QNetworkReply* reply, CancellationState* cancellation);

    struct Wait {
        ReplyWatcher* watcher;
        std::chrono::milliseconds within;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { watcher->arm(waiter, within); }
        // False when `within` passed without progress.
        bool await_resume() const noexcept { return watcher->m_progressed; }
    };
    Wait nextProgress(std::chrono::milliseconds within) { return {this, within}; }

private:
    void arm(std::coroutine_handle<> waiter, std::chrono::milliseconds within);
    void wake(bool progressed);
    void resumeWaiter();

    QTimer m_timer;
    std::coroutine_handle<> m_waiter;
    bool m_armed = false;
    bool m_progressed = false;
};

// One request in flight over Qt Network: waits for the response head, then hands out the body
// as it arrives. Every wait ends after the time-out without progress, and on cancellation; the
// whole exchange, body included, ends at its deadline (when it has one) however steadily bytes
// trickle in, and a body that brings less than the minimum throughput over a window ends there.
// The reply is aborted when the exchange ends early and is deleted with it.
class ReplyExchange : public BodyStream {
public:
    ReplyExchange(std::shared_ptr<QNetworkAccessManager> manager, QNetworkReply* reply,
                  const NetworkTransportSettings& settings, CancellationToken cancellation);
    ~ReplyExchange() override;

    // Throws TransportError when no response head arrives.
    QCoro::Task<void> waitForHead();
    Response head() const;

    QCoro::Task<std::optional<QByteArray>> next() override;

private:
    void throwIfCancelledOrGone();
    // The next wait: the idle time-out, cut short by what is left of the deadline.
    std::chrono::milliseconds nextWait();
    // Fails the exchange when a window of the body ended with too few bytes in it.
    void checkThroughput();
    [[noreturn]] void failTimedOut();
    [[noreturn]] void failFromReply() const;

    std::shared_ptr<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<ReplyWatcher> m_watcher;
    CancellationToken m_cancellation;
    std::chrono::milliseconds m_timeout;
    QDeadlineTimer m_deadline;
    std::optional<MinimumThroughput> m_throughput;
    QDeadlineTimer m_windowEnd{QDeadlineTimer::Forever};
    qint64 m_windowBytes = 0;
};

} // namespace corvane::platform::http
