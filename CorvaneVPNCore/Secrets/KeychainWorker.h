#pragma once

#include "Support/SerialWorker.h"

namespace corvane {

// The one worker that makes every keychain call of the program, in order. Created on first use,
// which must be on the main thread.
SerialWorker& keychainWorker();

} // namespace corvane
