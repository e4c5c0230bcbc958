/*
 * Writes a moment as text through ICU. The locale and skeleton choose the pattern, the Qt time
 * zone is rebuilt as an ICU one, and the result is converted back to a QString.
 */
#include "Locale/DateFormat.h"

#include "Locale/IcuBridge.h"

#include <unicode/datefmt.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>

#include <memory>

namespace corvane::locale {

namespace {

std::unique_ptr<icu::TimeZone> icuZone(const QTimeZone& zone, const QDateTime& at) {
    // For an id it does not know, createTimeZone gives the "unknown" zone rather than null, hence
    // the comparison.
    std::unique_ptr<icu::TimeZone> out(
        icu::TimeZone::createTimeZone(detail::toIcu(QString::fromLatin1(zone.id()))));
    // Qt counts the offset in seconds and ICU in milliseconds: +05:30 is 19800, passed on as
    // 19800000.
    if (*out == icu::TimeZone::getUnknown()) // a zone ICU does not know: keep its offset at that moment
        out = std::make_unique<icu::SimpleTimeZone>(zone.offsetFromUtc(at) * 1000,
                                                    detail::toIcu(QString::fromLatin1(zone.id())));
    return out;
}

} // namespace

QString formatDate(const QDateTime& date, QStringView skeleton, const QTimeZone& zone,
                   const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createInstanceForSkeleton(
        detail::toIcu(skeleton), detail::icuLocale(locale), status));
    if (U_FAILURE(status) || !format)
        return {};
    // The format takes ownership of the zone, hence release().
    format->adoptTimeZone(icuZone(zone.isValid() ? zone : QTimeZone::utc(), date).release());
    icu::UnicodeString text;
    format->format(UDate(date.toMSecsSinceEpoch()), text);
    return detail::fromIcu(text);
}

} // namespace corvane::locale
