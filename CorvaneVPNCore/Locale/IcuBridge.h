#pragma once

// Internal to the locale helpers: the way from Qt's locale and text types to ICU's.

#include <QLocale>
#include <QString>
#include <QStringView>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace corvane::locale::detail {

// The ICU locale of a Qt locale. Qt's "C" locale (a session set to C or POSIX, as many are by
// default) becomes American English: a person who never chose a locale reads "$4.99" and
// "Mar 5, 2026", not POSIX English's "$ 4.99".
icu::Locale icuLocale(const QLocale& locale);

inline icu::UnicodeString toIcu(QStringView text) {
    return icu::UnicodeString(text.utf16(), int32_t(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace corvane::locale::detail
