// What the tunnel extension sends is outside input: any bytes on the link end in frames (with the
// payloads they carry), status events and replies, or in an error that ends the exchange, never in
// a crash, another exception or memory that grows with the input. A status that reads is also
// written and read back equal.

#include "Tunnel/TunnelStatus.h"

#include <TunnelProvider/Frame.h>
#include <TunnelProvider/MessagePayload.h>
#include <TunnelProvider/VPNStatus.h>

#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace corvane;

namespace {

[[noreturn]] void fault(const char* what, const QByteArray& detail = {}) {
    std::fprintf(stderr, "%s %s\n", what, detail.constData());
    std::abort();
}

void readStatus(const QByteArray& bytes) {
    const auto status = TunnelStatus::fromReply(bytes);
    if (!status)
        return;
    const QByteArray written = status->jsonData();
    std::optional<TunnelStatus> again;
    try {
        again = TunnelStatus::fromJsonData(written);
    } catch (const std::exception& error) {
        fault("a status doesn't read what it wrote:", written + " / " + error.what());
    }
    if (!(*again == *status))
        fault("a status changed in a round trip:", written);
}

// As the application's end of the link reads a frame: the call it answers, its status, and the
// reply it carries. A FrameError ends the link, as it does there.
void readFrame(const platform::ReceivedFrame& frame) {
    (void)platform::Frame::replyID(frame.object);
    (void)platform::vpnStatusFromText(frame.object.value(QStringLiteral("status")).toString());
    if (frame.payload && !platform::Frame::isPayload(*frame.payload))
        fault("the frame reader handed on a payload it doesn't delimit:", *frame.payload);
    std::optional<QByteArray> reply;
    try {
        reply = platform::MessagePayload::read(frame);
    } catch (const platform::FrameError&) {
        return;
    }
    if (reply)
        readStatus(*reply);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // The first byte picks how the bytes arrive: in chunks of 1 to 256 bytes.
    const qsizetype chunk = qsizetype(data[0]) + 1;

    platform::FrameReader reader;
    try {
        for (qsizetype at = 0; at < bytes.size(); at += chunk) {
            reader.append(QByteArrayView(bytes).sliced(at, std::min(chunk, bytes.size() - at)));
            while (const auto frame = reader.next())
                readFrame(*frame);
            // Whole frames are handed out as they complete: what stays buffered is bounded.
            if (reader.buffered() > 2 * (platform::Frame::maximumSize + platform::Frame::headerSize) + chunk)
                fault("the frame reader holds too much");
        }
    } catch (const platform::FrameError&) {
    }
    // The same bytes as a reply's payload.
    readStatus(bytes);
    return 0;
}
