/*
 * Gathers a body, bytes or stream, into one array under a size limit. Copies of a body share one
 * state, so draining a stream through one copy marks it consumed for the others. Bytes in memory
 * stay readable.
 */
#include "HTTP/Body.h"

namespace corvane::platform::http {

BodyStream::~BodyStream() = default;

BodyTooLongError::BodyTooLongError(qint64 limit)
    : m_limit(limit), m_what("The body is longer than the limit of " + std::to_string(limit) + " bytes.") {}

Body::Body(QByteArray bytes) : m_state(std::make_shared<State>()) {
    m_state->length = bytes.size();
    m_state->bytes = std::move(bytes);
}

Body Body::fromStream(std::shared_ptr<BodyStream> stream, std::optional<qint64> length) {
    Body body;
    body.m_state = std::make_shared<State>();
    body.m_state->stream = std::move(stream);
    body.m_state->length = length;
    return body;
}

// The coroutine owns a reference to the state, so this Body may go away meanwhile.
QCoro::Task<QByteArray> Body::collect(qint64 maxBytes) const {
    return collectState(m_state, maxBytes);
}

QCoro::Task<QByteArray> Body::collectState(std::shared_ptr<State> state, qint64 maxBytes) {
    if (state->length && *state->length > maxBytes)
        throw BodyTooLongError(maxBytes);
    if (state->bytes)
        co_return QByteArray(*state->bytes); // a copy: QCoro moves from a co_returned lvalue
    if (state->consumed)
        throw BodyConsumedError();
    // Set before the first wait: an overlapping second read fails instead of splitting the chunks.
    state->consumed = true;

    QByteArray out;
    for (;;) {
        std::optional<QByteArray> chunk = co_await state->stream->next();
        if (!chunk)
            break;
        // Subtracting can't overflow, even when unlimited: at limit 10 with 8 held, 3 more bytes
        // throw, 2 fit.
        if (chunk->size() > maxBytes - out.size())
            throw BodyTooLongError(maxBytes);
        out += *chunk;
    }
    co_return out;
}

} // namespace corvane::platform::http
