/*
 * Joins strings through ICU's list formatter for the locale, and falls back to a plain comma join
 * when ICU reports a failure, so the caller still gets the items.
 */
#include "Locale/ListFormat.h"

#include "Locale/IcuBridge.h"

#include <unicode/listformatter.h>

#include <memory>
#include <vector>

namespace corvane::locale {

QString formatList(const QStringList& items, const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(detail::icuLocale(locale), status));
    if (U_FAILURE(status) || !formatter)
        return items.join(QStringLiteral(", "));
    // ICU reads one contiguous array of its own string type, so the items are converted first.
    std::vector<icu::UnicodeString> parts;
    parts.reserve(size_t(items.size()));
    for (const QString& item : items)
        parts.push_back(detail::toIcu(item));
    icu::UnicodeString joined;
    formatter->format(parts.data(), int32_t(parts.size()), joined, status);
    if (U_FAILURE(status))
        return items.join(QStringLiteral(", "));
    return detail::fromIcu(joined);
}

} // namespace corvane::locale
