#pragma once

#include <QString>

namespace corvane::development {

// Where the build put the development stand-ins, for the tests and benchmarks that run them.
QString serviceProgram();
QString tunnelExtensionProgram();

} // namespace corvane::development
