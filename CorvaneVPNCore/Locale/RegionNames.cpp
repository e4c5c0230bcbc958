/*
 * Looks up the display name of a region in ICU from a two-letter code in either letter case.
 */
#include "Locale/RegionNames.h"

#include "Locale/IcuBridge.h"

namespace corvane::locale {

std::optional<QString> regionName(QStringView regionCode, const QLocale& locale) {
    const QString code = regionCode.toString().toUpper();
    // isLetter accepts letters of any script, so the 0x80 bound is what limits the code to A-Z
    // before toLatin1 below.
    const bool wellFormed = code.size() == 2 && code.at(0).isLetter() && code.at(1).isLetter() &&
                            code.at(0).unicode() < 0x80 && code.at(1).unicode() < 0x80;
    if (!wellFormed)
        return std::nullopt;
    icu::UnicodeString name;
    icu::Locale("", code.toLatin1().constData()).getDisplayCountry(detail::icuLocale(locale), name);
    const QString text = detail::fromIcu(name);
    // ICU echoes a code it has no name for.
    if (text.isEmpty() || text == code)
        return std::nullopt;
    return text;
}

} // namespace corvane::locale
