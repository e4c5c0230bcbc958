#pragma once

// The framing of the link between the application and the tunnel extension: each message is one
// JSON object preceded by its length as four bytes, most significant first. A frame may open with
// a "payload" member (a provider message, its reply, the configuration of a start): JSON text that
// one end writes and only the other end's reader of it reads, so the link carries it verbatim
// rather than encoding and parsing it once more around it.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>

#include <exception>
#include <optional>

namespace corvane::platform {

// A frame that is no JSON object, empty, or longer than the limit; the link that read it ends.
class FrameError : public std::exception {
public:
    const char* what() const noexcept override { return "malformed frame from the tunnel link"; }
};

namespace Frame {

inline constexpr qsizetype headerSize = 4;
inline constexpr qsizetype maximumSize = 1 << 20; // bytes of JSON in one frame

// Throws FrameError for an object whose JSON, with the payload, is longer than the limit. A
// payload must be the JSON text of an object or array.
QByteArray encode(const QJsonObject& object, QByteArrayView payload = {});
// Whether the bytes are one JSON object or array as far as the frame reader delimits it (strings
// and brackets balanced), nothing around it.
bool isPayload(QByteArrayView bytes);

// The id of the call that a frame answers ("reply"); absent for a frame that is no reply. Throws
// FrameError for a reply number that can be no call's id (fractional, or beyond 64 bits).
std::optional<qint64> replyID(const QJsonObject& object);

} // namespace Frame

struct ReceivedFrame {
    QJsonObject object;
    std::optional<QByteArray> payload; // the "payload" member's text, as written

    bool operator==(const ReceivedFrame&) const = default;
};

// Collects bytes as they arrive and hands out whole frames. Never holds more than one frame's
// worth beyond what was handed out, because an oversized length is refused at its header.
class FrameReader {
public:
    // Throws FrameError as soon as a header announces an oversized or empty frame.
    void append(QByteArrayView bytes);
    // The next whole frame; absent until all of it arrived. Throws FrameError for a frame that
    // is not a JSON object; after an error the reader stays failed. The payload's own reader
    // checks its JSON.
    std::optional<ReceivedFrame> next();

    qsizetype buffered() const { return m_buffer.size(); }

private:
    void checkHeader();

    QByteArray m_buffer;
    bool m_failed = false;
};

} // namespace corvane::platform
