/*
 * Turns the gap between two moments into relative wording. The gap in seconds is reduced to a
 * whole count of one unit, and ICU words that count for the locale. The sign carries the direction
 * all the way through, and an ICU failure gives a null string.
 */
#include "Locale/RelativeTime.h"

#include "Locale/IcuBridge.h"

#include <unicode/reldatefmt.h>

#include <utility>

namespace corvane::locale {

namespace {

// Tests the units from the largest down, so the first that fits wins: -7200 passes the hour test
// and gives -2 hours, while 360 days is still 12 months. The count is 0 only when the gap is 0
// seconds.
std::pair<double, URelativeDateTimeUnit> largestUnit(qint64 seconds) {
    constexpr qint64 minute = 60, hour = 60 * minute, day = 24 * hour, week = 7 * day, month = 30 * day,
                     year = 365 * day;
    const qint64 magnitude = seconds < 0 ? -seconds : seconds;
    const auto in = [seconds](qint64 unit) { return double(seconds / unit); }; // truncates towards zero
    if (magnitude >= year)
        return {in(year), UDAT_REL_UNIT_YEAR};
    if (magnitude >= month)
        return {in(month), UDAT_REL_UNIT_MONTH};
    if (magnitude >= week)
        return {in(week), UDAT_REL_UNIT_WEEK};
    if (magnitude >= day)
        return {in(day), UDAT_REL_UNIT_DAY};
    if (magnitude >= hour)
        return {in(hour), UDAT_REL_UNIT_HOUR};
    if (magnitude >= minute)
        return {in(minute), UDAT_REL_UNIT_MINUTE};
    return {double(seconds), UDAT_REL_UNIT_SECOND};
}

} // namespace

QString formatRelativeTime(const QDateTime& date, const QDateTime& now, RelativePresentation presentation,
                           const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::RelativeDateTimeFormatter formatter(detail::icuLocale(locale), status);
    if (U_FAILURE(status))
        return {};
    // secsTo counts from `now` to `date`, so a past date gives a negative offset.
    const auto [offset, unit] = largestUnit(now.secsTo(date));
    icu::UnicodeString text;
    if (presentation == RelativePresentation::named)
        formatter.format(offset, unit, text, status);
    else
        formatter.formatNumeric(offset, unit, text, status);
    return U_SUCCESS(status) ? detail::fromIcu(text) : QString();
}

} // namespace corvane::locale
