#pragma once

namespace corvane::platform::crash {

// Makes this process non-dumpable: a crash leaves no core file, and other processes of the same
// user can't attach to it or read its memory, so the secrets it holds stay in it. Children started
// later begin dumpable again. Answers whether the process is now non-dumpable.
bool forbidCoreDumps();

} // namespace corvane::platform::crash
