/*
 * Builds probe requests and checks the replies. The nonce that goes out in a request is handed
 * back by parseReply(), so that the caller can match a reply to its request.
 */
#include "Probing/ProbePacket.h"

#include "Libraries/Sodium.h"

#include <QtGlobal>

namespace corvane::ProbePacket {

namespace {

QByteArrayView magicBytes() {
    return QByteArrayView(magic, magicLength);
}

} // namespace

QByteArray makeNonce() {
    const platform::Sodium* library = platform::sodium();
    if (!library)
        qFatal("The system's random generator is unavailable");
    QByteArray nonce(nonceLength, Qt::Uninitialized);
    library->randombytes_buf(nonce.data(), size_t(nonce.size()));
    return nonce;
}

QByteArray request(const QByteArray& nonce) {
    if (nonce.size() != nonceLength)
        qFatal("A probe nonce must be %d bytes, not %d", int(nonceLength), int(nonce.size()));
    QByteArray datagram;
    datagram.reserve(requestLength);
    datagram.append(magicBytes()).append(nonce);
    return datagram;
}

std::optional<Reply> parseReply(const QByteArray& datagram) {
    // The exact length is checked first, which keeps the read at index 16 below within the
    // datagram.
    if (datagram.size() != replyLength || !datagram.startsWith(magicBytes()))
        return std::nullopt;
    // Read as unsigned because char may be signed: byte 0xC8 must count as 200 and be refused, not
    // pass as -56.
    const auto load = quint8(datagram.at(replyLength - 1));
    if (load > 100) // not clamped: a server that says more than 100 % is not to be believed at all
        return std::nullopt;
    return Reply{datagram.mid(magicLength, nonceLength), load};
}

} // namespace corvane::ProbePacket
