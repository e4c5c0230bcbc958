/*
 * Trims by moving two indexes inward past blanks: " \t12 34 " gives "12 34", and a text of blanks
 * alone gives an empty one.
 */
#include "Security/TypedText.h"

namespace corvane {

QString trimmedSpacesAndTabs(const QString& text) {
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace corvane
