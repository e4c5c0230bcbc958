#pragma once

#include <QString>

namespace corvane {

// One argument of a desktop entry's Exec value, quoted so that a launcher hands it over unchanged:
// in double quotes with the shell's specials escaped, the backslashes doubled once more and line
// breaks escaped for the entry's own string escapes, and "%" doubled so that it is no field code.
QString quotedExecArgument(const QString& argument);

} // namespace corvane
