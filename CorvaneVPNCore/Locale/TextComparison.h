#pragma once

#include <QStringView>

namespace corvane::locale {

// Compares two texts as the user's current locale (QLocale()) sorts them: negative when a sorts
// before b, zero when they are equal for the locale, positive otherwise. Not a case-insensitive
// comparison: the locale's own rules decide, accents and case included.
int localizedCompare(QStringView a, QStringView b);

} // namespace corvane::locale
