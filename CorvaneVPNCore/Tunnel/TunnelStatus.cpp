/*
 * Turns a tunnel status into JSON bytes and back, keeping the byte counters exact over the full
 * unsigned range. jsonData() and fromJsonData() wrap the JsonCoder below: oversized counters are
 * carried in the text around the coder, which itself sees only 0 in their place. On the way out
 * the text is patched after encoding, on the way in before decoding. fromReply() adds a tolerant
 * entry for answers that may be absent or damaged.
 */
#include "Tunnel/TunnelStatus.h"

#include "Coding/TunnelCoding.h"
#include "Tunnel/WideCounters.h"

#include <limits>

namespace corvane {

namespace {

// Index 0 is the received counter and index 1 the sent one in both directions. The names must
// match the members the coder writes, since WideCounters looks them up in the text.
const QList<QByteArrayView> kCounterKeys = {"bytesReceived", "bytesSent"};

} // namespace

QByteArray TunnelStatus::jsonData() const {
    // Counters beyond the signed range are written as 0 by the coder, then exactly into its text.
    constexpr quint64 signedMax = quint64(std::numeric_limits<qint64>::max());
    QList<WideCounters::Counter> wide;
    TunnelStatus written = *this;
    for (auto [key, counter] : {std::pair{kCounterKeys[0], &written.bytesReceived},
                                std::pair{kCounterKeys[1], &written.bytesSent}}) {
        // With 9223372036854775808 received, one above the signed maximum, the pair goes into
        // wide, the coder writes 0, and putWide() puts the full number over it;
        // 9223372036854775807 still goes through the coder.
        if (*counter > signedMax) {
            wide.append({key, *counter});
            *counter = 0;
        }
    }
    QByteArray bytes = encodeForTunnel(written);
    WideCounters::putWide(bytes, wide);
    return bytes;
}

TunnelStatus TunnelStatus::fromJsonData(const QByteArray& bytes) {
    // takeWide() edits its argument, hence the copy, and must run before the parse, which would
    // round a large number.
    QByteArray text = bytes;
    const QList<WideCounters::Counter> wide = WideCounters::takeWide(text, kCounterKeys);
    TunnelStatus status = decodeFromTunnel<TunnelStatus>(text);
    // The decoded status holds 0 for these counters, so the exact values go in last.
    for (const WideCounters::Counter& counter : wide)
        (counter.key == kCounterKeys[0] ? status.bytesReceived : status.bytesSent) = counter.value;
    return status;
}

std::optional<TunnelStatus> TunnelStatus::fromReply(const std::optional<QByteArray>& reply) {
    if (!reply)
        return std::nullopt;
    // Only decoding errors become an absent status; other exceptions pass on. A counter too large
    // for 64 bits is covered, as takeWide() reports it with the same type.
    try {
        return fromJsonData(*reply);
    } catch (const coding::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace corvane

namespace corvane::coding {

TunnelStatus JsonCoder<TunnelStatus>::decode(const QJsonValue& value, const DecodeContext& context) {
    const QJsonObject object = requireObject(value, context);
    TunnelStatus s;
    s.state = readMember<ConnectionState>(object, QLatin1StringView("state"), context);
    s.nodeID = readMember<std::optional<QString>>(object, QLatin1StringView("nodeID"), context);
    s.endpoint = readMember<std::optional<QString>>(object, QLatin1StringView("endpoint"), context);
    s.exitIP = readMember<std::optional<QString>>(object, QLatin1StringView("exitIP"), context);
    s.bytesReceived = readMember<quint64>(object, QLatin1StringView("bytesReceived"), context);
    s.bytesSent = readMember<quint64>(object, QLatin1StringView("bytesSent"), context);
    s.lastHandshake =
        readMember<std::optional<QDateTime>>(object, QLatin1StringView("lastHandshake"), context);
    s.onBackup = readMember<bool>(object, QLatin1StringView("onBackup"), context);
    s.protection =
        readMember<std::optional<AppliedProtection>>(object, QLatin1StringView("protection"), context);
    s.dns = readMember<std::optional<QList<QString>>>(object, QLatin1StringView("dns"), context);
    s.pausedUntil = readMember<std::optional<QDateTime>>(object, QLatin1StringView("pausedUntil"), context);
    s.canPause =
        readMember<std::optional<bool>>(object, QLatin1StringView("canPause"), context).value_or(false);
    return s;
}

// The member names must stay the same as in decode(); canPause is written even when false.
QJsonValue JsonCoder<TunnelStatus>::encode(const TunnelStatus& s, const EncodeContext& context) {
    QJsonObject object;
    writeMember(object, QStringLiteral("state"), s.state, context);
    writeMember(object, QStringLiteral("nodeID"), s.nodeID, context);
    writeMember(object, QStringLiteral("endpoint"), s.endpoint, context);
    writeMember(object, QStringLiteral("exitIP"), s.exitIP, context);
    writeMember(object, QStringLiteral("bytesReceived"), s.bytesReceived, context);
    writeMember(object, QStringLiteral("bytesSent"), s.bytesSent, context);
    writeMember(object, QStringLiteral("lastHandshake"), s.lastHandshake, context);
    writeMember(object, QStringLiteral("onBackup"), s.onBackup, context);
    writeMember(object, QStringLiteral("protection"), s.protection, context);
    writeMember(object, QStringLiteral("dns"), s.dns, context);
    writeMember(object, QStringLiteral("pausedUntil"), s.pausedUntil, context);
    writeMember(object, QStringLiteral("canPause"), s.canPause, context);
    return object;
}

} // namespace corvane::coding
