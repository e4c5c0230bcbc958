#pragma once

#include <QByteArray>
#include <QCoroTask>

#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace corvane::platform::http {

// A source of body bytes that arrive over time, such as a response still being received.
class BodyStream {
public:
    virtual ~BodyStream();
    // The next bytes, or nothing at the end of the body; throws when they can't be read.
    virtual QCoro::Task<std::optional<QByteArray>> next() = 0;
};

// A body was longer than the caller allowed; nothing more of it was read.
class BodyTooLongError : public std::exception {
public:
    explicit BodyTooLongError(qint64 limit);
    qint64 limit() const { return m_limit; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    qint64 m_limit;
    std::string m_what;
};

// A body that can be read only once was read a second time.
class BodyConsumedError : public std::exception {
public:
    const char* what() const noexcept override {
        return "The body can be read only once and was read already.";
    }
};

// The body of a request or a response. Bytes in memory can be read any number of times (a
// middleware may send a request twice); a stream can be read once. Copies share the body, and
// two bodies are equal when they are the same body.
class Body {
public:
    static constexpr qint64 unlimited = std::numeric_limits<qint64>::max();

    explicit Body(QByteArray bytes);
    static Body fromStream(std::shared_ptr<BodyStream> stream, std::optional<qint64> length = std::nullopt);

    // The length when known in advance.
    std::optional<qint64> length() const { return m_state->length; }
    bool canBeReadAgain() const { return m_state->bytes.has_value(); }

    // All bytes of the body; fails with BodyTooLongError once more than `maxBytes` arrive (for a
    // body of known length, before reading anything), and with BodyConsumedError when a stream
    // is read a second time.
    QCoro::Task<QByteArray> collect(qint64 maxBytes = unlimited) const;

    friend bool operator==(const Body& a, const Body& b) { return a.m_state == b.m_state; }

private:
    struct State {
        std::optional<QByteArray> bytes;
        std::shared_ptr<BodyStream> stream;
        std::optional<qint64> length;
        bool consumed = false;
    };

    Body() = default;
    static QCoro::Task<QByteArray> collectState(std::shared_ptr<State> state, qint64 maxBytes);

    std::shared_ptr<State> m_state;
};

} // namespace corvane::platform::http
