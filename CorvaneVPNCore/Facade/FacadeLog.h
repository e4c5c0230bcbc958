#pragma once

#include "Log/Logger.h"

namespace corvane {

// The "sign-in" log of the program, under its bundle identifier: where the session and the
// facade note what went wrong. Tokens and keys are never among its values.
const platform::Logger& sessionLog();

} // namespace corvane
