#pragma once

#include <QString>

namespace corvane {

// One argument of a desktop entry's Exec value, read back unchanged by every launcher. It is quoted
// only when it holds a reserved character: openers that take the first word literally (xdg-open's
// generic one) then still find a plain program path. In quotes the shell's specials are escaped;
// then the entry's own string escapes apply, and "%" is doubled so that it is no field code.
QString execArgument(const QString& argument);

// The name the program's icon is installed under in the icon theme: the entries' Icon value and
// the notices' application icon.
inline const QString desktopIconName = QStringLiteral("com.hollin.corvanevpn");

} // namespace corvane
