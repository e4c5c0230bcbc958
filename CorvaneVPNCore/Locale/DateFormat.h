#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTimeZone>

namespace corvane::locale {

// A moment written from a Unicode date skeleton ("MMMd" gives "Mar 5" in US English, "5. März" in
// German; "yMMMMd" is the long date without time): the fields of the skeleton, arranged and
// spelled as the locale does, in the locale's calendar and the given time zone.
QString formatDate(const QDateTime& date, QStringView skeleton,
                   const QTimeZone& zone = QTimeZone::systemTimeZone(), const QLocale& locale = QLocale());

} // namespace corvane::locale
