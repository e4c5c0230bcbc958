/*
 * Chooses how message bytes travel and undoes that choice on arrival. Bytes that delimit as one
 * JSON object or array become the payload; the rest, empty bytes included, go into the object as
 * base64, so an empty message stays distinct from none.
 */
#include "TunnelProvider/MessagePayload.h"

namespace corvane::platform::MessagePayload {

namespace {

const QString kData = QStringLiteral("data");

} // namespace

QByteArray attach(QJsonObject& object, const QByteArray& bytes) {
    if (Frame::isPayload(bytes))
        return bytes;
    object.insert(kData, QString::fromLatin1(bytes.toBase64()));
    return {};
}

std::optional<QByteArray> read(const ReceivedFrame& frame) {
    if (frame.payload)
        return frame.payload;
    const QJsonValue data = frame.object.value(kData);
    if (data.isUndefined() || data.isNull())
        return std::nullopt;
    if (!data.isString())
        throw FrameError();
    // Strict decoding, because the default would skip invalid characters and return altered bytes.
    auto decoded =
        QByteArray::fromBase64Encoding(data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw FrameError();
    return std::move(*decoded);
}

} // namespace corvane::platform::MessagePayload
