#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

namespace corvane::locale {

// Compares two texts as the user's current locale (QLocale()) sorts them: negative when a sorts
// before b, zero when they are equal for the locale, positive otherwise. Not a case-insensitive
// comparison: the locale's own rules decide, accents and case included.
int localizedCompare(QStringView a, QStringView b);
// What localizedCompare compares, worked out once for a text that is compared many times: two keys
// compare as their texts do.
QCollatorSortKey localizedSortKey(const QString& text);

// Whether `text` contains `search` as the user's current locale reads letters: case does not
// count, by the locale's own case rules (Turkish "i" and "İ" are one letter), and accents do
// ("e" does not find "é"). An empty search is contained in every text.
bool localizedContains(QStringView text, QStringView search);

} // namespace corvane::locale
