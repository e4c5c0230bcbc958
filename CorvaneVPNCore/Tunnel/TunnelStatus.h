#pragma once

// The tunnel extension's answer to a status request: state, peer, traffic, handshake and the
// protection in effect.

#include "Connection/ConnectionState.h"
#include "Models/Protection.h"
#include "Support/ValueHash.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

struct TunnelStatus {
    ConnectionState state;
    std::optional<QString> nodeID;
    std::optional<QString> endpoint;
    std::optional<QString> exitIP;
    quint64 bytesReceived = 0;
    quint64 bytesSent = 0;
    std::optional<QDateTime> lastHandshake;
    bool onBackup = false;
    std::optional<AppliedProtection> protection;
    std::optional<QList<QString>> dns;
    std::optional<QDateTime> pausedUntil;
    bool canPause = false; // the configuration in use has pause DNS servers

    // Through the tunnel coder; both throw the coder's error. Only these carry counters over the
    // whole unsigned 64-bit range (the coder alone refuses those above the signed range).
    QByteArray jsonData() const;
    static TunnelStatus fromJsonData(const QByteArray& bytes);
    // A reply that is missing or does not read is no status at all.
    static std::optional<TunnelStatus> fromReply(const std::optional<QByteArray>& reply);

    bool operator==(const TunnelStatus&) const = default;
};

inline size_t qHash(const TunnelStatus& s, size_t seed = 0) {
    return hashFields(seed, s.state, s.nodeID, s.endpoint, s.exitIP, s.bytesReceived, s.bytesSent,
                      s.lastHandshake, s.onBackup, s.protection, s.dns, s.pausedUntil, s.canPause);
}

} // namespace corvane

// Like a record, except that an absent or null "canPause" reads as false.
template <> struct corvane::coding::JsonCoder<corvane::TunnelStatus> {
    static TunnelStatus decode(const QJsonValue& value, const DecodeContext& context);
    static QJsonValue encode(const TunnelStatus& value, const EncodeContext& context);
};
