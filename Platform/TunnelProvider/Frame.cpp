/*
 * Turns JSON objects into length-prefixed frames and back. encode() writes a payload's text as the
 * first member without parsing it, so next() can cut it out again by matching brackets and give
 * only the remaining members to the JSON parser. Bytes enter the reader through append() and leave
 * through next(), and the header at the front of the buffer is checked on both paths. After a
 * failure both calls throw, since the start of the next frame is no longer known.
 */
#include "TunnelProvider/Frame.h"

#include "Json/IntegerRange.h"
#include "Json/JsonScan.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace corvane::platform {

namespace {

using JsonScan::skipContainer;

// Needs at least four bytes. The unsigned view keeps a byte of 0x80 or more from being
// sign-extended; 00 00 01 02 gives 258.
quint32 readLength(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

constexpr QByteArrayView kPayloadOpening = "{\"payload\":";

} // namespace

bool Frame::isPayload(QByteArrayView bytes) {
    return !bytes.isEmpty() && skipContainer(bytes, 0) == bytes.size();
}

// Splices the payload in as text: {"id":1} with payload [2] becomes {"payload":[2],"id":1}. The
// payload isn't checked here, so the caller must pass a whole object or array.
QByteArray Frame::encode(const QJsonObject& object, QByteArrayView payload) {
    QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (!payload.isEmpty()) {
        // The payload goes first, where the reader looks for it.
        const QByteArray rest = json.sliced(1);
        json.clear();
        json.reserve(kPayloadOpening.size() + payload.size() + rest.size() + 1);
        json.append(kPayloadOpening).append(payload);
        // An empty object leaves only its closing brace, which must not follow a comma.
        if (rest != "}")
            json.append(',');
        json.append(rest);
    }
    // The limit counts the payload and its member name but not the four header bytes.
    if (json.size() > maximumSize)
        throw FrameError();
    const auto length = quint32(json.size());
    QByteArray frame;
    frame.reserve(headerSize + json.size());
    frame.append(char(length >> 24))
        .append(char(length >> 16))
        .append(char(length >> 8))
        .append(char(length));
    frame.append(json);
    return frame;
}

void FrameReader::append(QByteArrayView bytes) {
    if (m_failed)
        throw FrameError();
    // Whole frames are taken out by next(); checking the header first bounds the buffer.
    m_buffer.append(bytes);
    checkHeader();
}

void FrameReader::checkHeader() {
    if (m_buffer.size() < Frame::headerSize)
        return;
    // Only the front header is visible here; one behind it is checked once next() has removed the
    // frame before it.
    const quint32 length = readLength(m_buffer);
    if (length == 0 || length > quint32(Frame::maximumSize)) {
        m_failed = true;
        m_buffer.clear();
        throw FrameError();
    }
    // Allows the front frame plus one more of the largest size: with a length of 10, 4 + 10 + 4 +
    // 1048576 = 1048594 bytes still pass.
    if (m_buffer.size() > Frame::headerSize + qsizetype(length) + Frame::headerSize + Frame::maximumSize) {
        // A peer that keeps writing while nobody reads: refuse rather than grow without bound.
        m_failed = true;
        m_buffer.clear();
        throw FrameError();
    }
}

std::optional<ReceivedFrame> FrameReader::next() {
    if (m_failed)
        throw FrameError();
    if (m_buffer.size() < Frame::headerSize)
        return std::nullopt;
    const qsizetype length = qsizetype(readLength(m_buffer));
    if (m_buffer.size() < Frame::headerSize + length)
        return std::nullopt;
    QByteArray json = m_buffer.mid(Frame::headerSize, length);
    // Removed before parsing, so that the next header is at the front for checkHeader() below.
    m_buffer.remove(0, Frame::headerSize + length);
    const auto fail = [this] {
        m_failed = true;
        m_buffer.clear();
        return FrameError();
    };
    ReceivedFrame frame;
    if (json.startsWith(kPayloadOpening)) {
        // The index just past the payload: in {"payload":[1],"id":3} it is 14, and the text from
        // 15 on, with a new brace, reads as {"id":3}.
        const qsizetype end = skipContainer(json, kPayloadOpening.size());
        if (end < 0 || end >= json.size() || (json[end] != ',' && json[end] != '}'))
            throw fail();
        frame.payload = json.sliced(kPayloadOpening.size(), end - kPayloadOpening.size());
        // What follows is the rest of the object, read as one without the payload.
        if (json[end] == '}') {
            if (end + 1 != json.size())
                throw fail();
            json = "{}";
        } else {
            json = json.sliced(end + 1);
            // Without this check the brace put in front would turn the leftover into a valid empty
            // object.
            if (json.startsWith('}'))
                throw fail(); // a comma with no member after it
            json.prepend('{');
        }
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw fail();
    frame.object = document.object();
    try {
        checkHeader();
    } catch (const FrameError&) {
        // The frame in hand is whole; the bad header fails the next call.
        m_failed = true;
    }
    return frame;
}

// A "reply" that is no number, such as text, counts as no reply, while 1.5 throws.
std::optional<qint64> Frame::replyID(const QJsonObject& object) {
    const QJsonValue reply = object.value(QStringLiteral("reply"));
    if (!reply.isDouble())
        return std::nullopt;
    const std::optional<qint64> id = exactInteger(reply.toDouble());
    if (!id)
        throw FrameError();
    return id;
}

} // namespace corvane::platform
