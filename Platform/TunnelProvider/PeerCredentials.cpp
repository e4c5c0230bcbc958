/*
 * Asks the kernel who is at the other end of a connected UNIX socket, so the answer doesn't depend
 * on anything the peer sends.
 */
#include "TunnelProvider/PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace corvane::platform::PeerCredentials {

std::optional<uid_t> peerUid(qintptr socketDescriptor) {
    if (socketDescriptor < 0)
        return std::nullopt;
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials))
        return std::nullopt;
    return credentials.uid;
}

// An unknown uid counts as a different user, so a failed lookup refuses the peer.
bool isSameUser(qintptr socketDescriptor, std::optional<uid_t> expected) {
    const auto uid = peerUid(socketDescriptor);
    return uid && *uid == expected.value_or(getuid());
}

} // namespace corvane::platform::PeerCredentials
