#pragma once

#include <QByteArray>

#include <optional>

// The wire format of a latency probe. A request is the magic and an 8-byte nonce; the probe
// server echoes both and appends its load in percent:
//
//   request  "CVPNPRB1" | nonce[8]
//   reply    "CVPNPRB1" | nonce[8] | load (0-100)
namespace corvane::ProbePacket {

inline constexpr char magic[] = "CVPNPRB1"; // the 8 bytes without the terminator
inline constexpr qsizetype magicLength = 8;
inline constexpr qsizetype nonceLength = 8;
inline constexpr qsizetype requestLength = 16;
inline constexpr qsizetype replyLength = 17;

struct Reply {
    QByteArray nonce;
    quint8 load = 0;

    bool operator==(const Reply&) const = default;
};

// 8 bytes from the system's random generator.
QByteArray makeNonce();
// The request carrying `nonce`, which must be exactly 8 bytes long (anything else stops the program).
QByteArray request(const QByteArray& nonce);
// The nonce and load of a valid reply; nothing for any other datagram.
std::optional<Reply> parseReply(const QByteArray& datagram);

} // namespace corvane::ProbePacket
