#pragma once

// The framing of the link between the application and the tunnel extension: each message is one
// JSON object preceded by its length as four bytes, most significant first.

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

// Throws FrameError for an object whose JSON is longer than the limit.
QByteArray encode(const QJsonObject& object);

} // namespace Frame

// Collects bytes as they arrive and hands out whole frames. Never holds more than one frame's
// worth beyond what was handed out, because an oversized length is refused at its header.
class FrameReader {
public:
    // Throws FrameError as soon as a header announces an oversized or empty frame.
    void append(QByteArrayView bytes);
    // The next whole frame; absent until all of it arrived. Throws FrameError for a frame that
    // is not a JSON object; after an error the reader stays failed.
    std::optional<QJsonObject> next();

    qsizetype buffered() const { return m_buffer.size(); }

private:
    void checkHeader();

    QByteArray m_buffer;
    bool m_failed = false;
};

} // namespace corvane::platform
