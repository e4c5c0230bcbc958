#pragma once

// How the bytes of a provider message, and of its reply, ride in a frame. Messages and replies are
// JSON text and go as the frame's payload, verbatim (no base64 to encode and decode at both ends,
// no second JSON encoding); other bytes go as base64 in "data". A frame with neither carries none.

#include "TunnelProvider/Frame.h"

#include <QByteArray>
#include <QJsonObject>

#include <optional>

namespace corvane::platform::MessagePayload {

// Puts the bytes into the frame's object, or returns them as the payload to write with it.
QByteArray attach(QJsonObject& object, const QByteArray& bytes);
// The bytes the frame carries, or none. Throws FrameError for a "data" member that is neither
// null nor base64 text.
std::optional<QByteArray> read(const ReceivedFrame& frame);

} // namespace corvane::platform::MessagePayload
