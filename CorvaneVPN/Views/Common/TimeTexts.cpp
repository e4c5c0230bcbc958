/*
 * Turns durations and dates into the short texts shown to the user, with no state between calls.
 */
#include "Views/Common/TimeTexts.h"

#include "Locale/RelativeTime.h"

#include <cmath>
#include <limits>

namespace corvane {

QString formatElapsed(double seconds) {
    // A non-finite or out-of-range interval never reaches a cast that would be undefined.
    qint64 whole = 0;
    // NaN, infinities and negatives stay at 0. The limit rounds up to 2^63 as a double, so the
    // test needs >= to keep that value out of the cast.
    if (std::isfinite(seconds) && seconds > 0)
        whole = seconds >= double(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                      : qint64(seconds);
    const qint64 hours = whole / 3600;
    // 3725.9 seconds truncates to 3725: 1 hour, 62 % 60 = 2 minutes and 5 seconds, giving
    // "01:02:05".
    const qint64 minutes = (whole / 60) % 60;
    const qint64 secs = whole % 60;
    return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(hours),
                             static_cast<long long>(minutes), static_cast<long long>(secs));
}

QString formatRelative(const std::optional<QDateTime>& date, const std::optional<QDateTime>& reference) {
    if (!date)
        return QStringLiteral("never");
    const QDateTime now = reference ? *reference : QDateTime::currentDateTimeUtc();
    return locale::formatRelativeTime(*date, now, locale::RelativePresentation::named);
}

} // namespace corvane
