#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace corvane {

// An error in words for the log (never for people): the client's description or what().
QString describeError(std::exception_ptr error);

// An error's own description for people, where a failure that is not the service's shows it: a
// fixed sentence per kind of transport or keyring failure, never the error's raw text (it can
// hold addresses, paths or worse). None for any other error: the caller's own sentence stands.
std::optional<QString> localizedDescription(std::exception_ptr error);

} // namespace corvane
