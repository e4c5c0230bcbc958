/*
 * Clears the kernel's dumpable flag for this process, then reads it back to confirm.
 */
#include "CrashReporter/CoreDumps.h"

#include <sys/prctl.h>

namespace corvane::platform::crash {

bool forbidCoreDumps() {
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
}

} // namespace corvane::platform::crash
