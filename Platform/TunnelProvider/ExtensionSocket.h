#pragma once

// Where a tunnel extension listens: a UNIX socket named after its bundle identifier in a folder
// of the user's runtime directory that only the user can enter.

#include <QString>

#include <optional>

namespace corvane::platform::ExtensionSocket {

// "$XDG_RUNTIME_DIR/corvanevpn" (the temporary folder's when the variable is unset).
QString directory();
// Creates the folder with mode 0700, or tightens an existing one; false when that fails.
bool prepareDirectory();
// Absent for an identifier that is not a plain reverse-DNS name (letters, digits, '.', '-').
std::optional<QString> path(const QString& extensionID);

} // namespace corvane::platform::ExtensionSocket
