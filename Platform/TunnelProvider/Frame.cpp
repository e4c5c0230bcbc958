#include "TunnelProvider/Frame.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace corvane::platform {

namespace {

quint32 readLength(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

} // namespace

QByteArray Frame::encode(const QJsonObject& object) {
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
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
    const quint32 length = readLength(m_buffer);
    if (length == 0 || length > quint32(Frame::maximumSize)) {
        m_failed = true;
        m_buffer.clear();
        throw FrameError();
    }
    if (m_buffer.size() > Frame::headerSize + qsizetype(length) + Frame::headerSize + Frame::maximumSize) {
        // A peer that keeps writing while nobody reads: refuse rather than grow without bound.
        m_failed = true;
        m_buffer.clear();
        throw FrameError();
    }
}

std::optional<QJsonObject> FrameReader::next() {
    if (m_failed)
        throw FrameError();
    if (m_buffer.size() < Frame::headerSize)
        return std::nullopt;
    const qsizetype length = qsizetype(readLength(m_buffer));
    if (m_buffer.size() < Frame::headerSize + length)
        return std::nullopt;
    const QByteArray json = m_buffer.mid(Frame::headerSize, length);
    m_buffer.remove(0, Frame::headerSize + length);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        m_failed = true;
        m_buffer.clear();
        throw FrameError();
    }
    try {
        checkHeader();
    } catch (const FrameError&) {
        // The frame in hand is whole; the bad header fails the next call.
        m_failed = true;
    }
    return document.object();
}

} // namespace corvane::platform
