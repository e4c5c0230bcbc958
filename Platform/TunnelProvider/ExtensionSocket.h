#pragma once

// Where a tunnel extension listens: a UNIX socket named after its bundle identifier in a folder
// of the user's runtime directory that only the user can enter.

#include <QString>

#include <optional>

namespace corvane::platform::ExtensionSocket {

// "$XDG_RUNTIME_DIR/corvanevpn", or "<temporary folder>/corvanevpn-<uid>/corvanevpn" when the
// variable is unset.
QString directory();
// Creates each folder of the path below the runtime or temporary folder with mode 0700, or takes
// an existing one that is a real folder (no link) of this user and tightens it. False, with the
// reason logged, when one of them is not or can't be made private.
bool prepareDirectory();
// Absent for an identifier that is not a plain reverse-DNS name (letters, digits, '.', '-').
std::optional<QString> path(const QString& extensionID);

} // namespace corvane::platform::ExtensionSocket
