/*
 * Writes one program argument as Exec text in two layers: the quoting of the argument itself, then
 * the escapes that belong to the entry's string values.
 */
#include "Shell/DesktopEntryExec.h"

#include <algorithm>

namespace corvane {

namespace {

bool isReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#`()");
    return reserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f;
}

} // namespace

QString execArgument(const QString& argument) {
    QString written = argument;
    if (std::any_of(argument.cbegin(), argument.cend(), isReserved)) {
        written.clear();
        for (QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                written += QLatin1Char('\\');
            written += c;
        }
        written = QLatin1Char('"') + written + QLatin1Char('"');
    }
    // Backslashes are doubled before the other escapes, whose own backslashes would otherwise be
    // doubled too. A quoted a$b has become "a\$b" by now and leaves as "a\\$b".
    written.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    written.replace(QLatin1String("\n"), QLatin1String("\\n"));
    written.replace(QLatin1String("\r"), QLatin1String("\\r"));
    written.replace(QLatin1String("\t"), QLatin1String("\\t"));
    written.replace(QLatin1String("%"), QLatin1String("%%"));
    return written;
}

} // namespace corvane
