#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace corvane::locale {

enum class RelativePresentation {
    numeric, // "1 day ago", "in 0 seconds"
    named,   // "yesterday", "now" where the locale has a word for it
};

// How far `date` lies from `now` in the largest whole unit that fits (seconds, minutes, hours,
// days, weeks, months of 30 days, years of 365 days), truncated towards zero: "2 hours ago",
// "in 3 days".
QString formatRelativeTime(const QDateTime& date, const QDateTime& now,
                           RelativePresentation presentation = RelativePresentation::numeric,
                           const QLocale& locale = QLocale());

} // namespace corvane::locale
