#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace corvane::locale {

// The name of a country or region from its ISO 3166 code ("NG" gives "Nigeria" in English),
// in the language of the locale; nothing for a code the locale data does not know.
std::optional<QString> regionName(QStringView regionCode, const QLocale& locale = QLocale());

} // namespace corvane::locale
