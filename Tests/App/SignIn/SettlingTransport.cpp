/*
 * Forwards an exchange to the inner transport, collects the answer's body, and emits settled for
 * the operation on a later turn of the event loop. send hands its arguments to the free coroutine
 * relay, whose frame owns them and which watches the transport through a QPointer, so an exchange
 * can outlive the object. An exception from the inner send or the body read goes to the caller
 * without a signal.
 */
#include "SettlingTransport.h"

#include <QPointer>
#include <QTimer>

namespace corvane::signintest {

using namespace platform::http;

namespace {

QCoro::Task<ResponseAndBody> relay(std::shared_ptr<Transport> inner, QPointer<SettlingTransport> self,
                                   Request request, std::optional<Body> body, QUrl baseURL,
                                   QString operationID, CancellationToken cancellation) {
    // operationID is copied, not moved, because the announcement below still needs it.
    QCoro::Task<ResponseAndBody> sending = inner->send(
        std::move(request), std::move(body), std::move(baseURL), operationID, std::move(cancellation));
    ResponseAndBody answer = co_await std::move(sending);
    if (answer.body) {
        QCoro::Task<QByteArray> reading = answer.body->collect();
        const QByteArray bytes = co_await std::move(reading);
        answer.body = Body(bytes);
    }
    // Queued: it fires once the caller's synchronous continuation has run.
    const auto announce = [self, operationID] {
        if (self)
            Q_EMIT self->settled(operationID);
    };
    // As the timer's context object, the transport takes the pending announcement with it if it is
    // destroyed first.
    if (self)
        QTimer::singleShot(0, self.data(), announce);
    co_return answer;
}

} // namespace

QCoro::Task<ResponseAndBody> SettlingTransport::send(Request request, std::optional<Body> body, QUrl baseURL,
                                                     QString operationID, CancellationToken cancellation) {
    return relay(m_inner, QPointer<SettlingTransport>(this), std::move(request), std::move(body),
                 std::move(baseURL), std::move(operationID), std::move(cancellation));
}

} // namespace corvane::signintest
