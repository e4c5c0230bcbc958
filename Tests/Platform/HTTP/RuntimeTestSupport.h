/*
 * Lets a test script what an HTTP call gets back and inspect what was sent. Scripted entries come
 * from answer() or failure() and go into a CannedTransport, whose send() notes the request in its
 * public list before it answers. A log shared with other parts of a test shows where the transport
 * came in their order, and clientErrorOf() takes the error out of the finished call.
 */
#pragma once

#include "AwaitTask.h"

#include <HTTP/RuntimeClient.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <stdexcept>
#include <variant>

namespace corvane::platform::http::test {

using Log = std::shared_ptr<QStringList>;

// Answers each call with the next scripted response or failure (the last one repeats) and
// records what it was sent.
class CannedTransport : public Transport {
public:
    struct Call {
        Request request;
        QByteArray body;
        bool hadBody = false;
        QUrl baseURL;
        QString operationID;
    };
    using Answer = std::variant<ResponseAndBody, std::exception_ptr>;

    explicit CannedTransport(QList<Answer> answers, Log log = {})
        : m_answers(std::move(answers)), m_log(std::move(log)) {}

    QCoro::Task<ResponseAndBody> send(Request request, std::optional<Body> body, QUrl baseURL,
                                      QString operationID, CancellationToken) override {
        QByteArray bytes;
        if (body)
            bytes = co_await body->collect();
        // Noted before the answer is picked, so a call that ends in a scripted failure is recorded
        // too.
        calls.append({request, bytes, body.has_value(), baseURL, operationID});
        if (m_log)
            m_log->append(QStringLiteral("transport"));
        // Answers A and B are given as A, B, B and so on. The list needs at least one entry,
        // because first() requires a list that isn't empty.
        const Answer answer = m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.first();
        if (const auto* failure = std::get_if<std::exception_ptr>(&answer))
            std::rethrow_exception(*failure);
        co_return std::get<ResponseAndBody>(answer);
    }

    QList<Call> calls;

private:
    QList<Answer> m_answers;
    Log m_log;
};

inline CannedTransport::Answer answer(int status, HeaderFields fields = {}, QByteArray body = {}) {
    return ResponseAndBody{Response{status, std::move(fields)}, Body(std::move(body))};
}

template <typename E> CannedTransport::Answer failure(E error) {
    return std::make_exception_ptr(std::move(error));
}

// The ClientError that a call ends with; the test fails when it ends otherwise.
template <typename T> ClientError clientErrorOf(QCoro::Task<T> task) {
    return corvane::test::errorOf<ClientError>(std::move(task));
}

} // namespace corvane::platform::http::test
