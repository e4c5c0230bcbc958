#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace corvane::locale {

// The items joined as a sentence of the locale writes a list: "a, b, and c" in English.
QString formatList(const QStringList& items, const QLocale& locale = QLocale());

} // namespace corvane::locale
