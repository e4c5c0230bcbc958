#pragma once

#include <QtGlobal>

#include <sys/types.h>

#include <optional>

namespace corvane::platform::PeerCredentials {

// The user id of the process at the other end of a connected UNIX socket; absent when the
// system can't tell.
std::optional<uid_t> peerUid(qintptr socketDescriptor);
// True only when the peer is known to run as `expected` (this process's user by default).
bool isSameUser(qintptr socketDescriptor, std::optional<uid_t> expected = std::nullopt);

} // namespace corvane::platform::PeerCredentials
